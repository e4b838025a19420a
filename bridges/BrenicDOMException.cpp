/*
 * Builds the exception either from a ready code or from a Brenic exception, whose code is
 * translated on the way to the base class.
 */
#include "bridges/BrenicDOMException.hpp"

BrenicDOMException::BrenicDOMException(ExceptionCode code) : OvrinDOMException(code) {}

// The translation runs before the base is constructed, which is possible because
// translateErrorCode is static and touches no object state.
BrenicDOMException::BrenicDOMException(const DOM_DOMException& exception)
    : OvrinDOMException(translateErrorCode(exception.code)) {}

BrenicDOMException::BrenicDOMException(const BrenicDOMException& other) = default;

BrenicDOMException::~BrenicDOMException() = default;

OvrinDOMException::ExceptionCode BrenicDOMException::translateErrorCode(
    DOM_DOMException::ExceptionCode code) {
    // The unqualified names returned are the enumerators inherited from OvrinDOMException, so the
    // match is by name and needs no cast between the two enumerations. There is no default label,
    // which lets a compiler warn about an enumerator without a case. A value such as 16 matches
    // nothing, leaves the switch and reaches the final return.
    switch (code) {
        case DOM_DOMException::INDEX_SIZE_ERR:
            return INDEX_SIZE_ERR;
        case DOM_DOMException::DOMSTRING_SIZE_ERR:
            return DOMSTRING_SIZE_ERR;
        case DOM_DOMException::HIERARCHY_REQUEST_ERR:
            return HIERARCHY_REQUEST_ERR;
        case DOM_DOMException::WRONG_DOCUMENT_ERR:
            return WRONG_DOCUMENT_ERR;
        case DOM_DOMException::INVALID_CHARACTER_ERR:
            return INVALID_CHARACTER_ERR;
        case DOM_DOMException::NO_DATA_ALLOWED_ERR:
            return NO_DATA_ALLOWED_ERR;
        case DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR:
            return NO_MODIFICATION_ALLOWED_ERR;
        case DOM_DOMException::NOT_FOUND_ERR:
            return NOT_FOUND_ERR;
        case DOM_DOMException::NOT_SUPPORTED_ERR:
            return NOT_SUPPORTED_ERR;
        case DOM_DOMException::INUSE_ATTRIBUTE_ERR:
            return INUSE_ATTRIBUTE_ERR;
        case DOM_DOMException::INVALID_STATE_ERR:
            return INVALID_STATE_ERR;
        case DOM_DOMException::SYNTAX_ERR:
            return SYNTAX_ERR;
        case DOM_DOMException::INVALID_MODIFICATION_ERR:
            return INVALID_MODIFICATION_ERR;
        case DOM_DOMException::NAMESPACE_ERR:
            return NAMESPACE_ERR;
        case DOM_DOMException::INVALID_ACCESS_ERR:
            return INVALID_ACCESS_ERR;
    }
    // 0, negative values and values above 15: no DOM code.
    return UNKNOWN_ERR;
}
