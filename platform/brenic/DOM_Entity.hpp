#pragma once

// DOM_Entity: the handle of an entity that a document type declares.
// Entities are read-only; a parsed entity's children are its replacement
// content, read-only too.
// Ownership and thread-safety as for DOM_Node.

#include "platform/brenic/DOM_Node.hpp"

class BRENIC_EXPORT DOM_Entity : public DOM_Node {
public:
    DOM_Entity() noexcept = default;
    DOM_Entity(const DOM_Entity& other) noexcept = default;
    DOM_Entity(DOM_Entity&& other) noexcept = default;
    DOM_Entity& operator=(const DOM_Entity& other) noexcept = default;
    DOM_Entity& operator=(DOM_Entity&& other) noexcept = default;
    ~DOM_Entity() = default;
    // The node as this kind; null if it is of another kind.
    explicit DOM_Entity(const DOM_Node& node);

    DOMString getPublicId() const;
    DOMString getSystemId() const;
    // The notation of an unparsed entity; null for a parsed one.
    DOMString getNotationName() const;

protected:
    explicit DOM_Entity(NodeImpl* impl) noexcept : DOM_Node(impl) {}

    friend struct HandleAccess;
};
