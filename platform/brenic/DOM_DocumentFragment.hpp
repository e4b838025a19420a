#pragma once

// DOM_DocumentFragment: the handle of a document fragment: a parent whose
// children move, in order, to wherever the fragment is inserted.
// Ownership and thread-safety as for DOM_Node.

#include "platform/brenic/DOM_Node.hpp"

class BRENIC_EXPORT DOM_DocumentFragment : public DOM_Node {
public:
    DOM_DocumentFragment() noexcept = default;
    DOM_DocumentFragment(const DOM_DocumentFragment& other) noexcept = default;
    DOM_DocumentFragment(DOM_DocumentFragment&& other) noexcept = default;
    DOM_DocumentFragment& operator=(const DOM_DocumentFragment& other) noexcept = default;
    DOM_DocumentFragment& operator=(DOM_DocumentFragment&& other) noexcept = default;
    ~DOM_DocumentFragment() = default;
    // The node as this kind; null if it is of another kind.
    explicit DOM_DocumentFragment(const DOM_Node& node);

protected:
    explicit DOM_DocumentFragment(NodeImpl* impl) noexcept : DOM_Node(impl) {}

    friend struct HandleAccess;
};
