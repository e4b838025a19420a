/*
 * Holds an XPath value of one of four types and converts it to boolean, number or string. The
 * factories fill the field that belongs to the type, and m_type decides which field each reader
 * uses. Node-sets are kept in document order, since the conversions to string and number read only
 * the front node.
 */
#include "xpath/OvrinXPathResult.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ovrin/DOMServices.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathNumbers.hpp"

OvrinXPathResult::OvrinXPathResult() = default;

OvrinXPathResult OvrinXPathResult::fromBoolean(bool value) {
    OvrinXPathResult result;
    result.m_type = BOOLEAN;
    result.m_boolean = value;
    return result;
}

OvrinXPathResult OvrinXPathResult::fromNumber(double value) {
    OvrinXPathResult result;
    result.m_type = NUMBER;
    result.m_number = value;
    return result;
}

OvrinXPathResult OvrinXPathResult::fromString(const OvrinDOMString& value) {
    OvrinXPathResult result;
    result.m_type = STRING;
    result.m_string = value;
    return result;
}

OvrinXPathResult OvrinXPathResult::fromNodes(std::vector<const OvrinNode*> nodes) {
    // A caller's nodes are few: ordered once here through the tree.
    std::stable_sort(nodes.begin(), nodes.end(), [](const OvrinNode* a, const OvrinNode* b) {
        return a != b && DOMServices::isNodeAfter(*b, *a);
    });
    // unique drops only neighbouring repeats, so it relies on the sort: n2, n1, n2 becomes n1, n2,
    // n2 and then n1, n2.
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    OvrinXPathResult result;
    // No type is set here or in fromOrderedNodes: both rely on a new result starting as a
    // NODE_SET.
    result.m_nodes = std::move(nodes);
    return result;
}

// Neither sorts nor removes duplicates: the caller must pass nodes already in document order, each
// once. keepAlive shares ownership of whatever the raw node pointers need to stay valid, such as
// namespace nodes made for the result.
OvrinXPathResult OvrinXPathResult::fromOrderedNodes(std::vector<const OvrinNode*> nodes,
                                                    std::shared_ptr<const void> keepAlive) {
    OvrinXPathResult result;
    result.m_nodes = std::move(nodes);
    result.m_keepAlive = std::move(keepAlive);
    return result;
}

const std::vector<const OvrinNode*>& OvrinXPathResult::getNodes() const {
    // Other types throw instead of passing for an empty set. The error carries no offset, as a
    // result knows no place in an expression.
    if (m_type != NODE_SET) {
        throw OvrinXPathException(OvrinXPathException::TYPE, "the result is not a node-set");
    }
    return m_nodes;
}

const OvrinNode* OvrinXPathResult::getFirstNode() const {
    const std::vector<const OvrinNode*>& nodes = getNodes();
    // Null means an empty node-set; a value of another type has already thrown in getNodes.
    return nodes.empty() ? nullptr : nodes.front();
}

bool OvrinXPathResult::toBoolean() const {
    switch (m_type) {
        case NODE_SET:
            return !m_nodes.empty();
        case BOOLEAN:
            return m_boolean;
        case NUMBER:
            // NaN needs its own test because NaN != 0 is true. So 0, -0 and NaN give false, and
            // -0.5 gives true.
            return m_number != 0 && !std::isnan(m_number);
        case STRING:
            // Only the length counts, so the string "false" converts to true.
            return !m_string.empty();
    }
    return false;
}

double OvrinXPathResult::toNumber() const {
    switch (m_type) {
        case NUMBER:
            return m_number;
        case BOOLEAN:
            return m_boolean ? 1 : 0;
        case STRING:
            return OvrinXPathNumbers::parse(m_string.c_str(), m_string.length());
        case NODE_SET: {
            // A node-set becomes a number through its string, so only the first node counts and an
            // empty set is parsed as an empty string.
            OvrinDOMString text = toString();
            return OvrinXPathNumbers::parse(text.c_str(), text.length());
        }
    }
    return 0;
}

OvrinDOMString OvrinXPathResult::toString() const {
    switch (m_type) {
        case STRING:
            return m_string;
        case BOOLEAN:
            return OvrinDOMString(m_boolean ? "true" : "false");
        case NUMBER: {
            std::u16string text = OvrinXPathNumbers::format(m_number);
            return OvrinDOMString(text.data(), static_cast<OvrinDOMString::size_type>(text.size()));
        }
        case NODE_SET: {
            if (m_nodes.empty()) {
                return OvrinDOMString();
            }
            std::u16string text;
            // Later nodes do not contribute: a set of two elements holding "4" and "5" gives "4",
            // not "45".
            OvrinXPathDataModel::appendStringValue(m_nodes.front(), text);
            return OvrinDOMString(text.data(), static_cast<OvrinDOMString::size_type>(text.size()));
        }
    }
    return OvrinDOMString();
}
