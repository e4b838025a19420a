#pragma once

// DOM_EntityReference: the handle of an entity reference, a read-only node
// whose read-only children are the replacement content of the entity it names.
// Ownership and thread-safety as for DOM_Node.

#include "platform/brenic/DOM_Node.hpp"

class BRENIC_EXPORT DOM_EntityReference : public DOM_Node {
public:
    DOM_EntityReference() noexcept = default;
    DOM_EntityReference(const DOM_EntityReference& other) noexcept = default;
    DOM_EntityReference(DOM_EntityReference&& other) noexcept = default;
    DOM_EntityReference& operator=(const DOM_EntityReference& other) noexcept = default;
    DOM_EntityReference& operator=(DOM_EntityReference&& other) noexcept = default;
    ~DOM_EntityReference() = default;
    // The node as this kind; null if it is of another kind.
    explicit DOM_EntityReference(const DOM_Node& node);

protected:
    explicit DOM_EntityReference(NodeImpl* impl) noexcept : DOM_Node(impl) {}

    friend struct HandleAccess;
};
