#pragma once

// DOM_DOMException: the failure of a DOM operation, thrown by value.
//
// It carries the DOM Level 2 exception code (1 to 15) in the public member
// `code` (also given by getCode()) and a message that names the code.
//
// Thread-safety: a value; distinct copies may be used on distinct threads
// (the message is a DOMString), one object by one thread at a time.

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/DOMString.hpp"

class BRENIC_EXPORT DOM_DOMException {
public:
    // A fixed underlying type: any short the constructor is given is a value
    // of the type, so reading it back is defined.
    enum ExceptionCode : short {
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
        INVALID_ACCESS_ERR = 15
    };

    DOM_DOMException();
    DOM_DOMException(short code, const DOMString& message);
    explicit DOM_DOMException(ExceptionCode code);
    DOM_DOMException(const DOM_DOMException& other);
    DOM_DOMException& operator=(const DOM_DOMException& other);
    virtual ~DOM_DOMException();

    ExceptionCode getCode() const { return code; }

    // The symbolic name of a code ("NOT_FOUND_ERR"), or "UNKNOWN_ERR".
    static const char* codeName(int code);

    ExceptionCode code;
    DOMString msg;
};
