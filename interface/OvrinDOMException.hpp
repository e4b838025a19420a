// OvrinDOMException: the failure of a node interface operation, thrown by
// value and carrying one exception code. Catch it by reference and read
// getExceptionCode(). Immutable after construction; safe to read from any
// thread.
#pragma once

#include "ovrininterface_export.hpp"

class OVRININTERFACE_EXPORT OvrinDOMException {
public:
    // The DOM Level 2 codes, and UNKNOWN_ERR for a failure without one.
    enum ExceptionCode {
        INDEX_SIZE_ERR = 1,
        DOMSTRING_SIZE_ERR = 2,
        HIERARCHY_REQUEST_ERR = 3,
        WRONG_DOCUMENT_ERR = 4,
        INVALID_CHARACTER_ERR = 5,
        NO_DATA_ALLOWED_ERR = 6,
        NO_MODIFICATION_ALLOWED_ERR = 7,
        NOT_FOUND_ERR = 8,
        NOT_SUPPORTED_ERR = 9,
        INUSE_ATTRIBUTE_ERR = 10,
        INVALID_STATE_ERR = 11,
        SYNTAX_ERR = 12,
        INVALID_MODIFICATION_ERR = 13,
        NAMESPACE_ERR = 14,
        INVALID_ACCESS_ERR = 15,
        UNKNOWN_ERR = 201
    };

    explicit OvrinDOMException(ExceptionCode code);
    OvrinDOMException(const OvrinDOMException& other);
    OvrinDOMException& operator=(const OvrinDOMException& other);
    virtual ~OvrinDOMException();

    virtual ExceptionCode getExceptionCode() const;

private:
    ExceptionCode m_code;
};
