/*
 * Turns each SAX callback into one line of text on the borrowed stream. Names are converted to
 * UTF-8 and written bare, while values and text go through DisplayText. No state is kept between
 * events, so the order of the lines is the order of the calls.
 */
#include "tools/brenic-liaison/SaxEventPrinter.hpp"

#include "platform/brenic/AttributeList.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "tools/brenic-liaison/DisplayText.hpp"

namespace {

std::string utf8(const DOMChar* units) {
    return OvrinDOMString(units).toUTF8();
}

// These arguments come without a length, so it is measured here before quoting.
std::string shown(const DOMChar* units) {
    return DisplayText::quoted(units, OvrinDOMString::length(units));
}

}  // namespace

SaxEventPrinter::SaxEventPrinter(std::ostream& out) : m_out(out) {}

SaxEventPrinter::~SaxEventPrinter() = default;

void SaxEventPrinter::startDocument() {
    m_out << "startDocument\n";
}

void SaxEventPrinter::endDocument() {
    m_out << "endDocument\n";
}

void SaxEventPrinter::startElement(const DOMChar* name, AttributeList& attributes) {
    m_out << "startElement " << utf8(name);
    const std::size_t length = attributes.getLength();
    for (std::size_t i = 0; i < length; ++i) {
        m_out << ' ' << utf8(attributes.getName(i)) << '=' << shown(attributes.getValue(i));
        // The mark follows the value it belongs to, before the next attribute's name.
        if (!attributes.isSpecified(i)) {
            m_out << " (default)";
        }
    }
    m_out << '\n';
}

void SaxEventPrinter::endElement(const DOMChar* name) {
    m_out << "endElement " << utf8(name) << '\n';
}

// Uses the length passed in, since a SAX character run need not end in a terminator. A parser may
// also split one text over several calls, and each call gets its own line.
void SaxEventPrinter::characters(const DOMChar* chars, std::size_t length) {
    m_out << "characters " << DisplayText::quoted(chars, length) << '\n';
}

void SaxEventPrinter::ignorableWhitespace(const DOMChar* chars, std::size_t length) {
    m_out << "ignorableWhitespace " << DisplayText::quoted(chars, length) << '\n';
}

void SaxEventPrinter::processingInstruction(const DOMChar* target, const DOMChar* data) {
    m_out << "processingInstruction " << utf8(target) << ' ' << shown(data) << '\n';
}
