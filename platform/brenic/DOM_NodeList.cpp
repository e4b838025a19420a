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

// Bit 0 of a handle's word: an element list.
constexpr std::uintptr_t kElementList = 1;
// Items before this index of a child list are read from its first child,
// without the list's position.
constexpr unsigned int kDirectItems = 8;

ElementListImpl* elementListOf(std::uintptr_t list) noexcept {
    return reinterpret_cast<ElementListImpl*>(list & ~kElementList);
}

// The list's first item, or with a filter its first match.
NodeImpl* firstItem(NodeImpl* root, const ElementListImpl* filter, const DocumentImpl* doc,
                    std::size_t& steps) {
    return filter ? matchFrom(TreeOps::nextInTree(root, root), root, filter, doc, steps)
                  : TreeOps::firstChild(root);
}

// Moves from item `i`, node `n`, to item `index`, one step per position;
// null past the end.
NodeImpl* moveTo(NodeImpl* n, unsigned int i, unsigned int index, NodeImpl* root,
                 const ElementListImpl* filter, const DocumentImpl* doc, std::size_t& steps) {
    while (n && i > index) {
        n = filter ? matchBack(previousInTree(n, root), root, filter, doc, steps)
                   : TreeOps::previousSibling(n);
        ++steps;
        --i;
    }
    while (n && i < index) {
        n = filter ? matchFrom(TreeOps::nextInTree(n, root), root, filter, doc, steps) : n->m_next;
        ++steps;
        ++i;
    }
    return n;
}

// Counts the items, one step per node passed.
unsigned int countItems(NodeImpl* root, const ElementListImpl* filter, const DocumentImpl* doc,
                        std::size_t& steps) {
    unsigned int count = 0;
    if (filter) {
        for (NodeImpl* n = TreeOps::nextInTree(root, root); n; n = TreeOps::nextInTree(n, root)) {
            count += filter->matches(n, doc);
            ++steps;
        }
    } else {
        for (NodeImpl* n = TreeOps::firstChild(root); n; n = n->m_next) {
            ++count;
        }
        steps += count;
    }
    return count;
}

// Brings a taken position up to the document's stamp: a child list follows
// the one change of an appended last child or a removed last child; any
// other change, or more than one, forgets it.
void catchUp(ListPosition& position, const NodeImpl* root, const ElementListImpl* filter,
             const DocumentImpl* doc) {
    const std::uint64_t now = doc->stamp();
    if (position.stamp == now) {
        return;
    }
    const DocumentImpl::ChildChange& change = doc->lastChange();
    if (filter || position.stamp == 0 || position.stamp + 1 != now || change.parent != root) {
        position.reset(now);
        return;
    }
    if (change.removed) {
        if (position.lengthKnown) {
            --position.length;
        }
        if (position.node == change.child) {
            // It stood at the last item: it stands at the new last one.
            NodeImpl* first = TreeOps::firstChild(root);
            position.node = position.index > 0 && first ? first->m_prev : nullptr;
            position.index = position.node ? position.index - 1 : 0;
        }
    } else if (position.lengthKnown) {
        ++position.length;
    }
    position.stamp = now;
}

// Item `index` read through the list's position, which it then holds; when
// another thread has the position, read from the first item.
NodeImpl* itemThrough(ListPosition& position, NodeImpl* root, const ElementListImpl* filter,
                      const DocumentImpl* doc, unsigned int index, std::size_t& steps) {
    if (!position.tryTake()) {
        return moveTo(firstItem(root, filter, doc, steps), 0, index, root, filter, doc, steps);
    }
    catchUp(position, root, filter, doc);
    NodeImpl* n = nullptr;
    if (!position.lengthKnown || index < position.length) {
        // From the nearest of: the position, the first item and (a child
        // list of known length) the last; the position wins a tie.
        unsigned int i = 0;
        unsigned int cost = index;
        const bool fromPosition =
            position.node != nullptr &&
            (position.index <= index ? index - position.index : position.index - index) <= cost;
        if (fromPosition) {
            cost = position.index <= index ? index - position.index : position.index - index;
        }
        const bool fromLast = !filter && position.lengthKnown && position.length - 1 - index < cost;
        if (fromLast) {
            NodeImpl* first = TreeOps::firstChild(root);
            n = first ? first->m_prev : nullptr;
            i = position.length - 1;
        } else if (fromPosition) {
            n = position.node;
            i = position.index;
        } else {
            n = firstItem(root, filter, doc, steps);
        }
        n = moveTo(n, i, index, root, filter, doc, steps);
        if (n) {
            position.node = n;
            position.index = index;
        }
    }
    position.give();
    return n;
}

}  // namespace

DOM_NodeList::DOM_NodeList() noexcept : m_list(0) {}

DOM_NodeList::DOM_NodeList(NodeImpl* node, ElementListImpl* filter) noexcept : m_list(0) {
    if (filter) {
        filter->addRef();
        if (node == nullptr) {
            filter->release();
            return;
        }
        filter->bind(node);
        m_list = reinterpret_cast<std::uintptr_t>(filter) | kElementList;
    } else if (node) {
        retainNode(node);
        m_list = reinterpret_cast<std::uintptr_t>(node);
    }
}

void DOM_NodeList::retain(std::uintptr_t list) noexcept {
    if (list & kElementList) {
        elementListOf(list)->addRef();
    } else {
        retainNode(reinterpret_cast<NodeImpl*>(list));
    }
}

void DOM_NodeList::release(std::uintptr_t list) noexcept {
    if (list & kElementList) {
        elementListOf(list)->release();
    } else {
        releaseNode(reinterpret_cast<NodeImpl*>(list));
    }
}

DOM_NodeList::DOM_NodeList(const DOM_NodeList& other) noexcept : m_list(other.m_list) {
    retain(m_list);
}

DOM_NodeList& DOM_NodeList::operator=(const DOM_NodeList& other) noexcept {
    retain(other.m_list);
    release(m_list);
    m_list = other.m_list;
    return *this;
}

DOM_NodeList::~DOM_NodeList() {
    release(m_list);
}

bool DOM_NodeList::operator==(const DOM_NodeList& other) const noexcept {
    return m_list == other.m_list;
}

DOM_Node DOM_NodeList::item(unsigned int index) const {
    if (m_list == 0) {
        return DOM_Node();
    }
    std::size_t steps = 0;
    NodeImpl* n;
    if (m_list & kElementList) {
        ElementListImpl* list = elementListOf(m_list);
        n = itemThrough(list->position(), list->root(), list, storageOf(list->root()), index,
                        steps);
    } else {
        NodeImpl* parent = reinterpret_cast<NodeImpl*>(m_list);
        DocumentImpl* doc = storageOf(parent);
        n = index < kDirectItems
                ? moveTo(TreeOps::firstChild(parent), 0, index, parent, nullptr, doc, steps)
                : itemThrough(*doc->listPosition(parent, 0), parent, nullptr, doc, index, steps);
    }
    NodeListSteps::add(steps);
    return HandleAccess::node(n);
}

unsigned int DOM_NodeList::getLength() const {
    if (m_list == 0) {
        return 0;
    }
    ElementListImpl* filter = (m_list & kElementList) ? elementListOf(m_list) : nullptr;
    NodeImpl* root = filter ? filter->root() : reinterpret_cast<NodeImpl*>(m_list);
    DocumentImpl* doc = storageOf(root);
    ListPosition& position = filter ? filter->position() : *doc->listPosition(root, 0);
    std::size_t steps = 0;
    unsigned int length;
    if (!position.tryTake()) {
        length = countItems(root, filter, doc, steps);
    } else {
        catchUp(position, root, filter, doc);
        if (!position.lengthKnown) {
            position.length = countItems(root, filter, doc, steps);
            position.lengthKnown = true;
        }
        length = position.length;
        position.give();
    }
    NodeListSteps::add(steps);
    return length;
}
