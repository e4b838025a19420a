/*
 * Stores each of the three ids as a string and a flag, through one shared helper.
 */
#include "platform/brenic/InputSource.hpp"

namespace {

void assign(std::u16string& target, bool& has, const DOMChar* value) {
    // The flag keeps an empty id apart from an unset one: u"" makes the getter return an empty
    // string, null makes it return null.
    has = value != nullptr;
    if (has) {
        target.assign(value);
    } else {
        target.clear();
    }
}

}  // namespace

InputSource::~InputSource() = default;

InputSource::InputSource(const DOMChar* systemId) {
    setSystemId(systemId);
}

void InputSource::setSystemId(const DOMChar* systemId) {
    assign(m_systemId, m_hasSystemId, systemId);
}

void InputSource::setPublicId(const DOMChar* publicId) {
    assign(m_publicId, m_hasPublicId, publicId);
}

void InputSource::setEncoding(const DOMChar* encoding) {
    assign(m_encoding, m_hasEncoding, encoding);
}
