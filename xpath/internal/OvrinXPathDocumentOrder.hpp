// OvrinXPathDocumentOrder: the document order of the nodes one evaluation
// meets, and node-sets kept in it.
//
// On an indexed document a node's order key is its index; otherwise one
// walk of the document, the first time the evaluation needs it, numbers
// every node of the tree, unless the caller gave a DOMSupport: then nodes
// of a document that is not indexed are compared by its isNodeAfter, and
// the evaluation walks the document only for node-sets that hold namespace
// nodes. Namespace nodes take the keys right after their element's. Nodes of several documents are
// ordered through DOMServices::isNodeAfter (trees by the address of their roots).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "interface/OvrinNode.hpp"

class DOMSupport;
class OvrinXPathNamespaceStore;

class OvrinXPathDocumentOrder {
public:
    using NodeVec = std::vector<const OvrinNode*>;

    // `namespaces` is the evaluation's store of namespace nodes (null until
    // it makes one), asked for their ordinals; `support` (may be null) the
    // caller's order of unindexed documents.
    OvrinXPathDocumentOrder(const std::shared_ptr<OvrinXPathNamespaceStore>& namespaces,
                            const DOMSupport* support);

    // The root of the node's tree (the document, or the top of a tree
    // outside one).
    static const OvrinNode* rootOf(const OvrinNode* node);
    // The node's index on an indexed document, 0 where it has none.
    static std::uint64_t indexOf(const OvrinNode* node);

    // The node's order key, 0 when it has none yet (see buildOrder).
    std::uint64_t orderKey(const OvrinNode* node);
    // Numbers every node of the tree of `root`, once per evaluation.
    void buildOrder(const OvrinNode* root);

    // Puts `nodes` in document order and removes duplicates.
    void sortUnique(NodeVec& nodes);
    // Merges `nodes` (in document order without duplicates) into `into`
    // (the same), keeping it so.
    void mergeInto(NodeVec& into, const NodeVec& nodes);

    // Whether `nodes` is in document order without duplicates: for the
    // checks of debug builds.
    bool isOrdered(const NodeVec& nodes);

private:
    // Whether the caller's support orders `nodes` (all of one document).
    bool usesSupport(const NodeVec& nodes) const;
    // Whether the node has a key without a walk.
    bool orderKnown(const OvrinNode* node) const;

    const std::shared_ptr<OvrinXPathNamespaceStore>& m_namespaces;
    const DOMSupport* m_support;
    std::unordered_map<const OvrinNode*, std::uint64_t> m_keys;
    std::unordered_set<const OvrinNode*> m_orderedRoots;
};
