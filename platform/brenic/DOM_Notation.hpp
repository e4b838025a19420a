#pragma once

// DOM_Notation: the handle of a notation that a document type declares
// (read-only).
// Ownership and thread-safety as for DOM_Node.

#include "platform/brenic/DOM_Node.hpp"

class BRENIC_EXPORT DOM_Notation : public DOM_Node {
public:
    DOM_Notation() noexcept = default;
    DOM_Notation(const DOM_Notation& other) noexcept = default;
    DOM_Notation(DOM_Notation&& other) noexcept = default;
    DOM_Notation& operator=(const DOM_Notation& other) noexcept = default;
    DOM_Notation& operator=(DOM_Notation&& other) noexcept = default;
    ~DOM_Notation() = default;
    // The node as this kind; null if it is of another kind.
    explicit DOM_Notation(const DOM_Node& node);

    DOMString getPublicId() const;
    DOMString getSystemId() const;

protected:
    explicit DOM_Notation(NodeImpl* impl) noexcept : DOM_Node(impl) {}

    friend struct HandleAccess;
};
