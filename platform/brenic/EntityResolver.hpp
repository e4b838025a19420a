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
// redirectEntity is asked when resolveEntity gives null. It may name another
// resource for the entity (a catalog's answer, say): an absolute path or
// file: URI, which the parser then reads exactly as it would read the
// declared system id, a local file only and only as far as its external
// loading setting allows (see ExternalLoading). A redirection to the
// network is refused like a declared one. Its default names none (an empty
// string). Messages keep naming the entity by its declared system id.
//
// Ownership: a parser never owns its entity resolver.

#include <string>

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/InputSource.hpp"

class BRENIC_EXPORT EntityResolver {
public:
    virtual ~EntityResolver();

    virtual InputSource* resolveEntity(const DOMChar* publicId, const DOMChar* systemId) = 0;
    virtual std::u16string redirectEntity(const DOMChar* publicId, const DOMChar* systemId);

protected:
    EntityResolver() = default;
    EntityResolver(const EntityResolver&) = default;
    EntityResolver& operator=(const EntityResolver&) = default;
};
