#include "interface/OvrinDOMException.hpp"

OvrinDOMException::OvrinDOMException(ExceptionCode code) : m_code(code) {}

OvrinDOMException::OvrinDOMException(const OvrinDOMException& other) = default;

OvrinDOMException& OvrinDOMException::operator=(const OvrinDOMException& other) = default;

// The destructor is the key function: the vtable and type information are
// emitted here, once, in this library.
OvrinDOMException::~OvrinDOMException() = default;

OvrinDOMException::ExceptionCode OvrinDOMException::getExceptionCode() const {
    return m_code;
}
