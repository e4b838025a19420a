#pragma once

// EntityResolver: lets an application say where an external entity (the
// external DTD subset, an external parameter or general entity) is read from.
//
// resolveEntity receives the entity's public id (null when it has none) and
// its system id as the declaration writes it. It returns a new InputSource,
// which the parser adopts and deletes when it is done with it, or null for
// the default: the system id taken relative to the system id of the entity
// that refers to it, and read from the local file system. A system id with a
// network scheme (http:, ftp:, ...) is never fetched: without a resolver's
// answer it is reported as an error and the entity is skipped.
//
// Ownership: a parser never owns its entity resolver.

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/InputSource.hpp"

class BRENIC_EXPORT EntityResolver {
public:
    virtual ~EntityResolver();

    virtual InputSource* resolveEntity(const DOMChar* publicId, const DOMChar* systemId) = 0;

protected:
    EntityResolver() = default;
    EntityResolver(const EntityResolver&) = default;
    EntityResolver& operator=(const EntityResolver&) = default;
};
