/*
 * Gives every event an empty default, so a subclass overrides just the ones it needs.
 */
#include "platform/brenic/DocumentHandler.hpp"

DocumentHandler::~DocumentHandler() = default;

void DocumentHandler::setDocumentLocator(const Locator*) {}
void DocumentHandler::startDocument() {}
void DocumentHandler::endDocument() {}
void DocumentHandler::startElement(const DOMChar*, AttributeList&) {}
void DocumentHandler::endElement(const DOMChar*) {}
void DocumentHandler::characters(const DOMChar*, std::size_t) {}
void DocumentHandler::ignorableWhitespace(const DOMChar*, std::size_t) {}
void DocumentHandler::processingInstruction(const DOMChar*, const DOMChar*) {}
// Clears nothing, so a handler that keeps state between parses must override it.
void DocumentHandler::resetDocument() {}
