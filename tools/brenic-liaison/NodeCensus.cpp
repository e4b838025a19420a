/*
 * Walks a whole document once in the constructor and tallies its nodes by type number. The walk
 * goes depth-first with its own stack of ancestors and hands each node to one visitor, which fills
 * m_counts and m_checksum. The remaining methods read those tallies, so they cost nothing in
 * proportion to the document.
 */
#include "tools/brenic-liaison/NodeCensus.hpp"

#include <vector>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"

namespace {

// Indexed by node type number; slot 0 is blank because the types start at 1.
const char* const s_kindNames[] = {"",           "element",  "attribute", "text",    "cdata",
                                   "entity-ref", "entity",   "pi",        "comment", "document",
                                   "doctype",    "fragment", "notation"};

// An empty string adds 0, so the first unit is read only when there is one.
unsigned long firstUnit(const OvrinDOMString& text) {
    return text.empty() ? 0 : text[0];
}

}  // namespace

NodeCensus::NodeCensus(const OvrinDocument& document) {
    const auto visit = [this](const OvrinNode& node) {
        const int type = node.getNodeType();
        // Keeps the index inside the 13 slots and leaves slot 0 at zero, which lets total sum the
        // whole array.
        if (type >= 1 && type <= 12) {
            ++m_counts[type];
        }
        m_checksum += firstUnit(node.getNodeName()) + firstUnit(node.getNodeValue());
        if (type == OvrinNode::ELEMENT_NODE || type == OvrinNode::ATTRIBUTE_NODE) {
            m_checksum += firstUnit(node.getNamespaceURI());
        }
    };
    // Items in these maps are not reached by the child and sibling links that the walk follows, so
    // they are visited from here.
    const auto visitMap = [&visit](const OvrinNamedNodeMap* map) {
        if (map == nullptr) {
            return;
        }
        const unsigned int length = map->getLength();
        for (unsigned int i = 0; i < length; ++i) {
            if (const OvrinNode* item = map->item(i)) {
                visit(*item);
            }
        }
    };

    visit(document);
    std::vector<const OvrinNode*> open;
    const OvrinNode* node = document.getFirstChild();
    while (node != nullptr) {
        visit(*node);
        if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
            visitMap(node->getAttributes());
        } else if (node->getNodeType() == OvrinNode::DOCUMENT_TYPE_NODE) {
            const auto& doctype = static_cast<const OvrinDocumentType&>(*node);
            visitMap(doctype.getEntities());
            visitMap(doctype.getNotations());
        }
        if (const OvrinNode* child = node->getFirstChild()) {
            open.push_back(node);
            node = child;
            continue;
        }
        const OvrinNode* next = node->getNextSibling();
        // Climbs until some ancestor has a next sibling. For a root holding one childless element,
        // the child has none, the root is popped and has none either, so next stays null and the
        // walk ends.
        while (next == nullptr && !open.empty()) {
            next = open.back()->getNextSibling();
            open.pop_back();
        }
        node = next;
    }
}

std::size_t NodeCensus::count(int nodeType) const {
    return nodeType >= 1 && nodeType <= 12 ? m_counts[nodeType] : 0;
}

std::size_t NodeCensus::total() const {
    std::size_t sum = 0;
    for (std::size_t n : m_counts) {
        sum += n;
    }
    return sum;
}

std::string NodeCensus::describe() const {
    std::string out;
    for (int type = 1; type <= 12; ++type) {
        if (m_counts[type] == 0) {
            continue;
        }
        if (!out.empty()) {
            out += ", ";
        }
        out += s_kindNames[type];
        out += ' ';
        out += std::to_string(m_counts[type]);
    }
    return out;
}
