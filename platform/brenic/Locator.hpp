#pragma once

// Locator: where the parser is, for a document handler that wants to know.
//
// A SAX parser hands its locator to DocumentHandler::setDocumentLocator
// before startDocument; during each later event it tells the entity being
// read and the line and column (both from 1) just after the construct that
// the event reports. Outside a parse the ids are null and the numbers 0.
//
// Ownership: the parser owns its locator; a handler must not keep it past
// endDocument. External synchronization required: it changes as the parse
// runs and is read on the parsing thread.

#include "platform/brenic/BrenicDefs.hpp"

class BRENIC_EXPORT Locator {
public:
    virtual ~Locator();

    virtual const DOMChar* getPublicId() const = 0;
    virtual const DOMChar* getSystemId() const = 0;
    virtual long getLineNumber() const = 0;
    virtual long getColumnNumber() const = 0;

protected:
    Locator() = default;
    Locator(const Locator&) = default;
    Locator& operator=(const Locator&) = default;
};
