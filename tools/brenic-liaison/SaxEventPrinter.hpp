#pragma once

// SaxEventPrinter: a DocumentHandler that prints each SAX event on a line of
// its own, as the liaison's SAX parse delivers it.
//
// Lines: "startDocument", "endDocument", "startElement NAME" followed by
// each attribute as ` name="value"` (with " (default)" after one that only
// the DTD supplied), "endElement NAME", "characters TEXT",
// "ignorableWhitespace TEXT", "processingInstruction TARGET DATA". Text and
// values are quoted and shortened as DisplayText shows them. The locator
// and the reset between parses print nothing.
//
// Ownership: borrows the stream. Thread-safety: one parse at a time.

#include <cstddef>
#include <ostream>

#include "platform/brenic/DocumentHandler.hpp"

class SaxEventPrinter : public DocumentHandler {
public:
    explicit SaxEventPrinter(std::ostream& out);
    ~SaxEventPrinter() override;

    void startDocument() override;
    void endDocument() override;
    void startElement(const DOMChar* name, AttributeList& attributes) override;
    void endElement(const DOMChar* name) override;
    void characters(const DOMChar* chars, std::size_t length) override;
    void ignorableWhitespace(const DOMChar* chars, std::size_t length) override;
    void processingInstruction(const DOMChar* target, const DOMChar* data) override;

private:
    std::ostream& m_out;
};
