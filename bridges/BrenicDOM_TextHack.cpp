/*
 * Does for text nodes what BrenicDOM_ElementHack does for elements: makes a handle from an
 * implementation pointer and reads the pointer back. DOM_Text does the reference counting, and the
 * string getters return the inherited getters' results by value.
 */
#include "bridges/BrenicDOM_TextHack.hpp"

#include <utility>

#include "platform/brenic/internal/TextImpl.hpp"

BrenicDOM_TextHack::BrenicDOM_TextHack(TextImpl* impl) : DOM_Text(impl) {}

BrenicDOM_TextHack::BrenicDOM_TextHack(const DOM_Text& text) : DOM_Text(text) {}

BrenicDOM_TextHack::BrenicDOM_TextHack(DOM_Text&& text) noexcept : DOM_Text(std::move(text)) {}

BrenicDOM_TextHack::BrenicDOM_TextHack(const BrenicDOM_TextHack& other) = default;

BrenicDOM_TextHack::BrenicDOM_TextHack(BrenicDOM_TextHack&& other) noexcept = default;

// No move assignment is declared, so assigning from a temporary also copies; only construction can
// take over a reference.
BrenicDOM_TextHack& BrenicDOM_TextHack::operator=(const BrenicDOM_TextHack& other) = default;

BrenicDOM_TextHack::~BrenicDOM_TextHack() = default;

TextImpl* BrenicDOM_TextHack::getImpl() const {
    // A text handle only ever holds a text node or a CDATA section (or null).
    return static_cast<TextImpl*>(m_impl);
}

TextImpl* BrenicDOM_TextHack::getImpl(const DOM_Text& text) {
    // The cast is unchecked; a CDATA section also comes back as TextImpl, so the pointer alone
    // does not tell the two kinds apart.
    return static_cast<TextImpl*>(text.*(&BrenicDOM_TextHack::m_impl));
}

DOMString BrenicDOM_TextHack::getNodeNameImpl() const {
    return getNodeName();
}

DOMString BrenicDOM_TextHack::getNodeValueImpl() const {
    return getNodeValue();
}

DOMString BrenicDOM_TextHack::getNamespaceURIImpl() const {
    return getNamespaceURI();
}

DOMString BrenicDOM_TextHack::getLocalNameImpl() const {
    return getLocalName();
}

DOMString BrenicDOM_TextHack::getPrefixImpl() const {
    return getPrefix();
}

DOMString BrenicDOM_TextHack::getDataImpl() const {
    return getData();
}
