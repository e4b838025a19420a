/*
 * Narrows a node handle to an entity reference by its node type.
 */
#include "platform/brenic/DOM_EntityReference.hpp"

#include "platform/brenic/internal/HandleAccess.hpp"

DOM_EntityReference::DOM_EntityReference(const DOM_Node& node)
    : DOM_Node(HandleAccess::ifType(node, ENTITY_REFERENCE_NODE)) {}
