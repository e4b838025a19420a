#pragma once

// DocumentHandler: receives the content of a document from a SAX parser,
// event by event, in document order.
//
// Element and attribute names are the qualified names as written. Character
// data may come in several characters() calls for one run of text; white
// space that the DTD declares ignorable (in element content) comes through
// ignorableWhitespace() instead. Entity references in content are expanded:
// their replacement content arrives as ordinary events. The pointers are
// valid only during the call. Every operation does nothing by default.
//
// An exception thrown by a handler ends the parse and leaves
// SAXParser::parse unchanged.
//
// Thread-safety: called on the thread that runs the parse, one event at a
// time; a handler shared between parsers on several threads needs its own
// synchronization.

#include <cstddef>

#include "platform/brenic/AttributeList.hpp"
#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/Locator.hpp"

class BRENIC_EXPORT DocumentHandler {
public:
    virtual ~DocumentHandler();

    virtual void setDocumentLocator(const Locator* locator);
    virtual void startDocument();
    virtual void endDocument();
    virtual void startElement(const DOMChar* name, AttributeList& attributes);
    virtual void endElement(const DOMChar* name);
    virtual void characters(const DOMChar* chars, std::size_t length);
    virtual void ignorableWhitespace(const DOMChar* chars, std::size_t length);
    // `data` is empty (never null) for a processing instruction without data.
    virtual void processingInstruction(const DOMChar* target, const DOMChar* data);
    // Called by the parser before it starts a new parse, so that a handler
    // used for several parses can forget the last one.
    virtual void resetDocument();

protected:
    DocumentHandler() = default;
    DocumentHandler(const DocumentHandler&) = default;
    DocumentHandler& operator=(const DocumentHandler&) = default;
};
