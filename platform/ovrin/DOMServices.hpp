// DOMServices: document-model services that work through the node
// interface alone, for documents of any implementation.
//
// Stateless; safe to call from several threads as far as the documents
// read allow (only const operations of the nodes are called).
#pragma once

#include "ovrinsupport_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinElement;
class OvrinNode;

class OVRIN_EXPORT DOMServices {
public:
    DOMServices() = delete;

    // The URI the prefix "xml" is bound to in every document.
    static const OvrinDOMString& xmlNamespaceURI();
    // The URI of the namespace declarations themselves (prefix "xmlns").
    static const OvrinDOMString& xmlnsNamespaceURI();

    // Whether `node1` follows `node2` in document order. When both nodes are
    // numbered (isIndexed) in the same document, their getIndex numbers
    // decide. Otherwise their positions in the tree do: a node follows its
    // ancestors and its preceding siblings and their descendants; an
    // attribute follows its owner element and precedes the element's
    // children, and attributes of one element keep their map order. A node
    // never follows itself. Nodes of different trees (no common root) are
    // ordered by the address of their roots: arbitrary but consistent, so
    // exactly one of two such nodes follows the other.
    static bool isNodeAfter(const OvrinNode& node1, const OvrinNode& node2);

    // The namespace URI bound to `prefix` in scope at `element`: "xml" and
    // "xmlns" are bound by definition; the empty prefix stands for the
    // default namespace (declared by xmlns="..."); any other prefix by the
    // nearest xmlns:prefix="..." on the element or an ancestor. Null when no
    // element in scope declares the prefix, or when the nearest declaration
    // has an empty value (which undeclares it). The string is the
    // declaration's value as the document holds it, or a static string.
    static const OvrinDOMString* getNamespaceForPrefix(const OvrinDOMString& prefix,
                                                       const OvrinElement& element);
};
