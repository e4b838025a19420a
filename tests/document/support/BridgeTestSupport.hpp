#pragma once

// Helpers for the tests of the document bridge: parsing a fixture from a
// string, string conversions, and one text form of a tree that can be made
// both through the node interface and from the Brenic nodes, so that a test
// can check that the bridge shows exactly the Brenic tree.

#include <cstdint>
#include <string>

#include "interface/OvrinNode.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

namespace bridge_test {

// Every node kind: a document type with a parsed and an unparsed entity and
// a notation, a default attribute, namespaces, CDATA, a comment, processing
// instructions, entity references in content and in an attribute value.
extern const char* const s_allKinds;

// The document of `xml`, parsed with namespaces and entity references kept.
DOM_Document parse(const std::string& xml);

std::string utf8(const OvrinDOMString& string);
OvrinDOMString ovrin(const char* text);

// The tree below `node` (attributes with their children, and for a
// document type its entities with their subtrees and its notations), one
// line per node: depth, type, name, value, namespace URI, prefix, local name.
// Made through the node interface with the links (first child, next
// sibling), each link checked against its counterpart (parent, previous
// sibling, last child, the child list and attribute map by index); a link
// that disagrees shows as a line starting "!".
std::string outline(const OvrinNode* node);
// The same text form made from the Brenic nodes.
std::string outline(const DOM_Node& node);

// The reference count of the Brenic document that `node` belongs to.
std::uint32_t documentReferences(const DOM_Node& node);

}  // namespace bridge_test
