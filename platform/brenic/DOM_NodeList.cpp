#include "platform/brenic/DOM_NodeList.hpp"

#include "platform/brenic/internal/ElementListImpl.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/NodeListSteps.hpp"
#include "platform/brenic/internal/ParentNodeImpl.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

namespace {

// The first node at or after `n` (in document order within `root`, `root`
// itself excluded) that the filter accepts; each move counts one step.
NodeImpl* matchFrom(NodeImpl* n, const NodeImpl* root, const ElementListImpl* filter,
                    const DocumentImpl* doc, std::size_t& steps) {
    while (n && !filter->matches(n, doc)) {
        n = TreeOps::nextInTree(n, root);
        ++steps;
    }
    return n;
}

// The node before `n` in document order within `root` (null at the first
// one; `root` itself is never given): the previous sibling's last
// descendant, or else the parent. Walking a whole subtree backwards this way
// visits each node once, as nextInTree does forwards.
NodeImpl* previousInTree(const NodeImpl* n, const NodeImpl* root) noexcept {
    NodeImpl* previous = TreeOps::previousSibling(n);
    if (previous == nullptr) {
        NodeImpl* parent = TreeOps::parentOf(n);
        return parent == root ? nullptr : parent;
    }
    while (TreeOps::isParentKind(previous->m_type)) {
        NodeImpl* last = static_cast<ParentNodeImpl*>(previous)->lastChild();
        if (last == nullptr) {
            break;
        }
        previous = last;
    }
    return previous;
}

// The last node at or before `n` that the filter accepts.
NodeImpl* matchBack(NodeImpl* n, const NodeImpl* root, const ElementListImpl* filter,
                    const DocumentImpl* doc, std::size_t& steps) {
    while (n && !filter->matches(n, doc)) {
        n = previousInTree(n, root);
        ++steps;
    }
    return n;
}

}  // namespace

DOM_NodeList::DOM_NodeList() noexcept
    : m_node(nullptr),
      m_filter(nullptr),
      m_cacheNode(nullptr),
      m_cacheIndex(0),
      m_cacheStamp(0),
      m_length(0),
      m_lengthStamp(0) {}

DOM_NodeList::DOM_NodeList(NodeImpl* node, ElementListImpl* filter) noexcept : DOM_NodeList() {
    m_node = node;
    m_filter = node ? filter : nullptr;
    retainNode(m_node);
    if (m_filter) {
        m_filter->addRef();
    } else if (filter) {
        filter->addRef();
        filter->release();
    }
}

DOM_NodeList::DOM_NodeList(const DOM_NodeList& other) noexcept : DOM_NodeList() {
    *this = other;
}

DOM_NodeList& DOM_NodeList::operator=(const DOM_NodeList& other) noexcept {
    if (this == &other) {
        return *this;
    }
    retainNode(other.m_node);
    if (other.m_filter) {
        other.m_filter->addRef();
    }
    releaseNode(m_node);
    if (m_filter) {
        m_filter->release();
    }
    m_node = other.m_node;
    m_filter = other.m_filter;
    m_cacheNode = other.m_cacheNode;
    m_cacheIndex = other.m_cacheIndex;
    m_cacheStamp = other.m_cacheStamp;
    m_length = other.m_length;
    m_lengthStamp = other.m_lengthStamp;
    return *this;
}

DOM_NodeList::~DOM_NodeList() {
    releaseNode(m_node);
    if (m_filter) {
        m_filter->release();
    }
}

bool DOM_NodeList::operator==(const DOM_NodeList& other) const noexcept {
    return m_node == other.m_node && m_filter == other.m_filter;
}

DOM_Node DOM_NodeList::item(unsigned int index) const {
    if (!m_node) {
        return DOM_Node();
    }
    const DocumentImpl* doc = storageOf(m_node);
    std::size_t steps = 0;
    NodeImpl* n;
    unsigned int i;
    // From the cached position when it is valid and no farther than the
    // start, stepping forwards or backwards; else from the first item.
    const bool cached = m_cacheStamp == doc->stamp() && m_cacheNode != nullptr;
    if (cached && (m_cacheIndex <= index || m_cacheIndex - index <= index)) {
        n = m_cacheNode;
        i = m_cacheIndex;
    } else {
        n = m_filter ? matchFrom(TreeOps::nextInTree(m_node, m_node), m_node, m_filter, doc, steps)
                     : TreeOps::firstChild(m_node);
        i = 0;
    }
    while (n && i > index) {
        n = m_filter ? matchBack(previousInTree(n, m_node), m_node, m_filter, doc, steps)
                     : TreeOps::previousSibling(n);
        ++steps;
        --i;
    }
    while (n && i < index) {
        n = m_filter ? matchFrom(TreeOps::nextInTree(n, m_node), m_node, m_filter, doc, steps)
                     : n->m_next;
        ++steps;
        ++i;
    }
    NodeListSteps::add(steps);
    if (n) {
        m_cacheNode = n;
        m_cacheIndex = i;
        m_cacheStamp = doc->stamp();
    }
    return HandleAccess::node(n);
}

unsigned int DOM_NodeList::getLength() const {
    if (!m_node) {
        return 0;
    }
    const DocumentImpl* doc = storageOf(m_node);
    if (m_lengthStamp == doc->stamp()) {
        return m_length;
    }
    unsigned int count = 0;
    if (m_filter) {
        for (NodeImpl* n = TreeOps::nextInTree(m_node, m_node); n;
             n = TreeOps::nextInTree(n, m_node)) {
            count += m_filter->matches(n, doc);
        }
    } else {
        for (NodeImpl* n = TreeOps::firstChild(m_node); n; n = n->m_next) {
            ++count;
        }
    }
    m_length = count;
    m_lengthStamp = doc->stamp();
    return count;
}
