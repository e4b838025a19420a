/*
 * Finds a node's document by passing the node to storageOf.
 */
#include "platform/brenic/internal/NodeImpl.hpp"

#include "platform/brenic/internal/DocumentImpl.hpp"

DocumentImpl* NodeImpl::storage() const noexcept {
    return storageOf(this);
}
