#pragma once

// One text line per node of a tree, made once from the Brenic model and once
// through the node interface, so that a test can compare the two views of a
// document line by line.
//
// Both descriptions visit the same nodes in the same order: a node, then (an
// element) its attributes each followed by its own children, or (a document
// type) its entities each followed by its children and then its
// notations, and then its children. Each line holds the node's route from
// the root (child positions "/i", attribute "@i", entity "!e", notation
// "!n"), type, name, value, namespace URI, prefix, local name, the counts of
// its child list and attribute map, and what its kind adds (data, target,
// specified flag, public and system ids, ...). With `indexed` set, tree
// nodes, attributes and entities carry their document-order number as a
// built document gives it (the document 1, then from 2 in the order above)
// and every other node 0. Before each item of an attribute, entity or
// notation map, a "lookup" line tells where the lookups of that item's name
// land: the map's by name and by namespace, and for attributes the
// element's getAttributeNode(NS) and getAttribute(NS).
//
// The interface side checks, where it stands, what a tree must satisfy and
// inserts a line starting with '!' for every breach: child links against the
// child list by index, last child and previous siblings against the forward
// chain, parent links, owner document, owner elements, the document
// element and the document type. So two
// descriptions are equal exactly when the bridge shows the Brenic tree and
// is consistent in itself.
//
// Ownership: descriptions hold copies of strings; the node pointers and
// handles they collect stay valid as long as the bridge and the document.
// Thread contract: describing a bridge only reads it through the node
// interface; it is as safe from several threads as that is.

#include <string>
#include <vector>

#include "platform/brenic/DOM_Node.hpp"

class OvrinDocument;
class OvrinNode;

namespace bridge_test {

struct BrenicDescription {
    std::vector<std::string> lines;
    std::vector<DOM_Node> nodes;  // every node described, in line order
};

struct BridgeDescription {
    std::vector<std::string> lines;
    std::vector<const OvrinNode*> nodes;  // every node described, in the order of the Brenic side
    // The document, tree nodes, attributes and their children in document
    // order (no entities, notations or their subtrees): the nodes whose
    // relative order DOMServices::isNodeAfter decides.
    std::vector<const OvrinNode*> documentOrder;
};

struct DescriptionOptions {
    bool indexed = false;       // add document-order numbers
    bool elementLists = false;  // add getElementsByTagName(NS) results of the document
                                // and of each element of the tree
};

BrenicDescription describeBrenic(const DOM_Node& root, const DescriptionOptions& options = {});

// `document` is the owner document every node must report (the root itself
// when it is one).
BridgeDescription describeBridge(const OvrinNode& root, const OvrinDocument& document,
                                 const DescriptionOptions& options = {});

// Empty when equal; otherwise the first differing line of each, with the
// lines before it for context.
std::string firstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual);

// Checks DOMServices::isNodeAfter, and BrenicDOMSupport::isNodeAfter
// against it, on every ordered pair of an evenly spread sample of at most
// `sampleSize` nodes of `inDocumentOrder`; empty when every answer agrees
// with the order, else the first disagreement.
std::string checkDocumentOrder(const std::vector<const OvrinNode*>& inDocumentOrder,
                               std::size_t sampleSize);

// Checks that BrenicDOMSupport::isNodeAfter gives DOMServices' answer
// between the node `loose`, outside the tree, and an evenly spread sample of
// at most `sampleSize` nodes of `inDocumentOrder`, both ways round.
std::string checkOrderAgainstLoose(const std::vector<const OvrinNode*>& inDocumentOrder,
                                   const OvrinNode& loose, std::size_t sampleSize);

}  // namespace bridge_test
