/*
 * Gives nodes 64-bit keys that compare in document order, and sorts, deduplicates and merges
 * node-sets by them. A key comes first from the numbers buildOrder stored in m_keys, then from the
 * node's own index, and is 0 when there is neither. On a 0, sortUnique and mergeInto turn to the
 * caller's support or number the tree, after which the stored numbers win over any index. Sets
 * spanning several documents leave the keys aside for DOMServices. mergeInto needs both inputs
 * sorted already, while sortUnique takes them in any order.
 */
#include "xpath/internal/OvrinXPathDocumentOrder.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "platform/ovrin/DOMServices.hpp"
#include "platform/ovrin/DOMSupport.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathNamespaceStore.hpp"

namespace {

using Model = OvrinXPathDataModel;

// An index of this value counts as no index, just as 0 does in orderKey and orderKnown.
constexpr unsigned long kUnsetIndex = 4294967295ul;
constexpr OvrinNode::NodeType kNamespaceNode = Model::kNamespaceNode;

}  // namespace

// m_namespaces refers to the caller's shared_ptr itself, so a store put there after construction
// is seen by orderKey. That shared_ptr must outlive this object.
OvrinXPathDocumentOrder::OvrinXPathDocumentOrder(
    const std::shared_ptr<OvrinXPathNamespaceStore>& namespaces, const DOMSupport* support)
    : m_namespaces(namespaces), m_support(support) {}

std::uint64_t OvrinXPathDocumentOrder::indexOf(const OvrinNode* node) {
    if (!node->isIndexed()) {
        return 0;
    }
    unsigned long index = node->getIndex();
    return index == kUnsetIndex ? 0 : index;
}

const OvrinNode* OvrinXPathDocumentOrder::rootOf(const OvrinNode* node) {
    if (node->getNodeType() == OvrinNode::DOCUMENT_NODE) {
        return node;
    }
    const OvrinNode* root = node;
    for (const OvrinNode* up = Model::parent(node); up != nullptr; up = Model::parent(up)) {
        root = up;
    }
    return root;
}

void OvrinXPathDocumentOrder::buildOrder(const OvrinNode* root) {
    // The root is recorded before the walk, so a second call for the same tree returns at once and
    // leaves its numbers as they are.
    if (!m_orderedRoots.insert(root).second) {
        return;
    }
    // One walk numbers every node of the tree: a node, then its attributes,
    // then its children.
    std::uint64_t counter = m_keys.size() + 1;
    for (const OvrinNode* node = root; node != nullptr; node = Model::nextInSubtree(node, root)) {
        m_keys[node] = counter++;
        if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
            if (const OvrinNamedNodeMap* attributes = node->getAttributes()) {
                unsigned int length = attributes->getLength();
                // An element numbered 5 with two attributes gives them 6 and 7, and the next node
                // of the walk gets 8.
                for (unsigned int i = 0; i < length; ++i) {
                    m_keys[attributes->item(i)] = counter++;
                }
            }
        }
    }
}

std::uint64_t OvrinXPathDocumentOrder::orderKey(const OvrinNode* node) {
    // Room below each node's number for its element's namespace nodes.
    if (node->getNodeType() == kNamespaceNode) {
        std::uint64_t element = orderKey(node->getParentNode());
        // Passed on as 0 instead of adding the ordinal, so that callers still see the key as
        // missing and number the tree.
        if (element == 0) {
            return 0;
        }
        std::uint32_t ordinal = m_namespaces ? m_namespaces->ordinalOf(node) : 0;
        // The cap keeps the sum below the following node's key: element number 3 has key 196608,
        // its namespace nodes fall in 196609 to 262143, and number 4 starts at 262144. Ordinals
        // from 0xFFFE up share the last key.
        return element + 1 + std::min<std::uint32_t>(ordinal, 0xFFFE);
    }
    auto found = m_keys.find(node);
    if (found != m_keys.end()) {
        return found->second << 16;
    }
    if (node->isIndexed()) {
        unsigned long index = node->getIndex();
        if (index != 0 && index != kUnsetIndex) {
            // Widened before the shift because unsigned long has 32 bits on some platforms, where
            // an index of 65536 shifted by 16 would lose its bits.
            return static_cast<std::uint64_t>(index) << 16;
        }
    }
    return 0;
}

namespace {

// In the DOM a Document has no owner document, so it stands for itself here and matches the owner
// of its own nodes.
const OvrinNode* ownerOf(const OvrinNode* node) {
    return node->getNodeType() == OvrinNode::DOCUMENT_NODE
               ? node
               : static_cast<const OvrinNode*>(node->getOwnerDocument());
}

}  // namespace

void OvrinXPathDocumentOrder::mergeInto(NodeVec& into, const NodeVec& nodes) {
    if (nodes.empty()) {
        return;
    }
    if (into.empty()) {
        into = nodes;
        return;
    }
    // Each side is in order, and a document's nodes stand together: when
    // both ends of both sides are of one document, so is everything.
    const OvrinNode* document = ownerOf(into.front());
    if (ownerOf(into.back()) != document || ownerOf(nodes.front()) != document ||
        ownerOf(nodes.back()) != document) {
        into.insert(into.end(), nodes.begin(), nodes.end());
        sortUnique(into);
        return;
    }
    // Both sides must qualify: if either has a known key at its front or holds a namespace node,
    // the whole merge goes by keys.
    if (usesSupport(into) && usesSupport(nodes)) {
        // Compared by the caller's support, in one pass over both.
        NodeVec merged;
        merged.reserve(into.size() + nodes.size());
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < into.size() && j < nodes.size()) {
            // Tested first, so a node in both sets is taken once and the support is not asked to
            // compare a node with itself.
            if (into[i] == nodes[j]) {
                merged.push_back(into[i++]);
                ++j;
            } else if (m_support->isNodeAfter(*nodes[j], *into[i])) {
                merged.push_back(into[i++]);
            } else {
                merged.push_back(nodes[j++]);
            }
        }
        merged.insert(merged.end(), into.begin() + static_cast<std::ptrdiff_t>(i), into.end());
        merged.insert(merged.end(), nodes.begin() + static_cast<std::ptrdiff_t>(j), nodes.end());
        into.swap(merged);
        return;
    }
    // Keys from the nodes' indexes, unless one has none: then the document
    // is numbered by one walk, and the merge starts again on those numbers.
    bool renumbered = false;
    // Numbers the tree at most once per merge. Keys handed out before that moment may be indexes
    // and those after it walk numbers, which don't compare, so the loop below watches `renumbered`
    // for the change.
    auto key = [&](const OvrinNode* node) {
        std::uint64_t found = orderKey(node);
        if (found == 0 && !renumbered) {
            buildOrder(rootOf(node));
            renumbered = true;
            found = orderKey(node);
        }
        return found;
    };
    NodeVec merged;
    std::size_t i;
    std::size_t j;
    for (;;) {
        bool before = renumbered;
        // When `into` ends before `nodes` begins, appending is enough. The flag is tested after
        // both keys are fetched, since fetching either may have renumbered and left the two on
        // different scales.
        if (key(into.back()) < key(nodes.front()) && renumbered == before) {
            into.insert(into.end(), nodes.begin(), nodes.end());
            return;
        }
        // One pass over both, each node's key asked for once.
        merged.clear();
        merged.reserve(into.size() + nodes.size());
        i = 0;
        j = 0;
        std::uint64_t left = key(into[0]);
        std::uint64_t right = key(nodes[0]);
        while (i < into.size() && j < nodes.size()) {
            if (into[i] == nodes[j]) {
                merged.push_back(into[i]);
                if (++i < into.size()) {
                    left = key(into[i]);
                }
                if (++j < nodes.size()) {
                    right = key(nodes[j]);
                }
            } else if (left < right) {
                merged.push_back(into[i]);
                if (++i < into.size()) {
                    left = key(into[i]);
                }
            } else {
                merged.push_back(nodes[j]);
                if (++j < nodes.size()) {
                    right = key(nodes[j]);
                }
            }
        }
        // A pass during which the numbering changed is thrown away and run again. The second pass
        // starts with `renumbered` already true, so there is no third.
        if (renumbered == before) {
            break;
        }
    }
    // At most one of the two tails still holds nodes, and they all come after what was merged.
    merged.insert(merged.end(), into.begin() + static_cast<std::ptrdiff_t>(i), into.end());
    merged.insert(merged.end(), nodes.begin() + static_cast<std::ptrdiff_t>(j), nodes.end());
    into.swap(merged);
    assert(isOrdered(into));
}

void OvrinXPathDocumentOrder::sortUnique(NodeVec& nodes) {
    if (nodes.size() <= 1) {
        return;
    }
    std::vector<std::pair<std::uint64_t, const OvrinNode*>> keyed;
    keyed.reserve(nodes.size());
    const OvrinNode* firstDocument = nullptr;
    bool sameDocument = true;
    bool indexed = true;
    for (const OvrinNode* node : nodes) {
        std::uint64_t key = orderKey(node);
        if (key == 0) {
            indexed = false;
        }
        const OvrinNode* owner = node->getNodeType() == OvrinNode::DOCUMENT_NODE
                                     ? node
                                     : static_cast<const OvrinNode*>(node->getOwnerDocument());
        if (firstDocument == nullptr) {
            firstDocument = owner;
        } else if (owner != firstDocument) {
            sameDocument = false;
        }
        keyed.emplace_back(key, node);
    }
    if (!sameDocument) {
        // Nodes of several documents: the tree decides, document by document.
        std::stable_sort(nodes.begin(), nodes.end(), [](const OvrinNode* a, const OvrinNode* b) {
            // A node must not compare as before itself, or the sort's ordering rule would break;
            // duplicates then end up adjacent for std::unique.
            return a != b && DOMServices::isNodeAfter(*b, *a);
        });
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
        return;
    }
    if (!indexed && usesSupport(nodes)) {
        // The caller's support compares them: no walk of the document.
        std::sort(nodes.begin(), nodes.end(), [this](const OvrinNode* a, const OvrinNode* b) {
            return a != b && m_support->isNodeAfter(*b, *a);
        });
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
        return;
    }
    if (!indexed) {
        buildOrder(rootOf(nodes.front()));
        // Every key is read again, including those that were not 0, because index keys and walk
        // numbers must not be mixed in one sort.
        for (auto& entry : keyed) {
            entry.first = orderKey(entry.second);
        }
    }
    std::sort(keyed.begin(), keyed.end());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // Duplicates share key and pointer, so they are neighbours after the sort. `nodes` can be
        // overwritten in place because `keyed` holds its own copy: A, A, B leaves kept at 2.
        if (kept == 0 || keyed[i].second != nodes[kept - 1]) {
            nodes[kept++] = keyed[i].second;
        }
    }
    nodes.resize(kept);
}

bool OvrinXPathDocumentOrder::usesSupport(const NodeVec& nodes) const {
    // Not once the evaluation has numbered the document itself, nor for the
    // evaluator's namespace nodes, which only the numbering orders among
    // their element's attributes.
    if (m_support == nullptr || nodes.empty() || orderKnown(nodes.front())) {
        return false;
    }
    for (const OvrinNode* node : nodes) {
        if (node->getNodeType() == kNamespaceNode) {
            return false;
        }
    }
    return true;
}

bool OvrinXPathDocumentOrder::orderKnown(const OvrinNode* node) const {
    if (m_keys.count(node) != 0) {
        return true;
    }
    if (node->isIndexed()) {
        unsigned long index = node->getIndex();
        return index != 0 && index != kUnsetIndex;
    }
    return false;
}

// Works on a copy, but sortUnique may still number the tree, which is why this is not const.
bool OvrinXPathDocumentOrder::isOrdered(const NodeVec& nodes) {
    NodeVec sorted = nodes;
    sortUnique(sorted);
    return sorted == nodes;
}
