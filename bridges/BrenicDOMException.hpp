#pragma once

// BrenicDOMException: the node-interface exception that the library throws
// for every failure the Brenic model reports, and for several it finds
// itself. It is an OvrinDOMException and adds no state: its whole state is
// the exception code, so callers catch OvrinDOMException alone.
//
// Made from a Brenic DOM_DOMException, it carries the node-interface code of
// the same number for the DOM codes 1 to 15, and UNKNOWN_ERR for any other
// value. Thrown by value. Immutable; safe to read from any thread.

#include "brenicliaison_export.hpp"
#include "interface/OvrinDOMException.hpp"
#include "platform/brenic/DOM_DOMException.hpp"

class BRENICLIAISON_EXPORT BrenicDOMException : public OvrinDOMException {
public:
    // An exception with `code`, stored unchanged.
    explicit BrenicDOMException(ExceptionCode code = UNKNOWN_ERR);
    // An exception with the translation of the Brenic exception's code; its
    // message is not carried over.
    explicit BrenicDOMException(const DOM_DOMException& exception);
    BrenicDOMException(const BrenicDOMException& other);
    ~BrenicDOMException() override;

private:
    // The node-interface code for a Brenic code: the same number for 1 to 15,
    // UNKNOWN_ERR for any other value the Brenic code holds.
    static ExceptionCode translateErrorCode(DOM_DOMException::ExceptionCode code);
};
