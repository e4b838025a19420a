/*
 * These tests check how BrenicDOMException turns the code of a Brenic exception into a code of the
 * node interface. Codes 1 to 15 keep their number and others become UNKNOWN_ERR, while a code
 * given directly in the interface's own type is stored as it is.
 */
#include "bridges/BrenicDOMException.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "platform/brenic/DOM_DOMException.hpp"

namespace {

// A Brenic exception carrying `code`, made the way the Brenic model makes
// its exceptions for any code.
DOM_DOMException brenicException(short code) {
    return DOM_DOMException(code, DOMString());
}

TEST(BrenicDOMExceptionTest, EveryDOMCodeKeepsItsNumber) {
    // Each code is passed through both ways of making a Brenic exception, from a plain number with
    // a message and from the named enumeration.
    for (short code = 1; code <= 15; ++code) {
        SCOPED_TRACE(code);
        const BrenicDOMException fromAny(brenicException(code));
        EXPECT_EQ(static_cast<int>(fromAny.getExceptionCode()), code);
        const BrenicDOMException fromNamed(
            DOM_DOMException(static_cast<DOM_DOMException::ExceptionCode>(code)));
        EXPECT_EQ(static_cast<int>(fromNamed.getExceptionCode()), code);
    }
    // The names agree as well as the numbers, at both ends of the range.
    EXPECT_EQ(
        BrenicDOMException(DOM_DOMException(DOM_DOMException::INDEX_SIZE_ERR)).getExceptionCode(),
        OvrinDOMException::INDEX_SIZE_ERR);
    EXPECT_EQ(BrenicDOMException(DOM_DOMException(DOM_DOMException::INVALID_ACCESS_ERR))
                  .getExceptionCode(),
              OvrinDOMException::INVALID_ACCESS_ERR);
}

TEST(BrenicDOMExceptionTest, CodesWithoutADOMCounterpartBecomeUnknown) {
    // 0 and 16 lie just outside the range that is kept. Negative numbers and both limits of short
    // must not be carried over either.
    for (short code : {short(0), short(16), short(17), short(200), short(201), short(-1),
                       short(SHRT_MIN), short(SHRT_MAX)}) {
        const BrenicDOMException translated(brenicException(code));
        EXPECT_EQ(translated.getExceptionCode(), OvrinDOMException::UNKNOWN_ERR) << code;
    }
}

TEST(BrenicDOMExceptionTest, NodeInterfaceCodesAreStoredUnchangedAndCopied) {
    EXPECT_EQ(BrenicDOMException().getExceptionCode(), OvrinDOMException::UNKNOWN_ERR);
    for (int code : {1, 3, 7, 8, 15, 201}) {
        const auto ovrinCode = static_cast<OvrinDOMException::ExceptionCode>(code);
        const BrenicDOMException original(ovrinCode);
        const BrenicDOMException copy(original);
        EXPECT_EQ(original.getExceptionCode(), ovrinCode);
        EXPECT_EQ(copy.getExceptionCode(), ovrinCode);
    }
}

TEST(BrenicDOMExceptionTest, IsCaughtAsTheNodeInterfaceException) {
    for (int code : {4, 7, 201}) {
        const auto ovrinCode = static_cast<OvrinDOMException::ExceptionCode>(code);
        try {
            throw BrenicDOMException(ovrinCode);
        } catch (const OvrinDOMException& caught) {
            EXPECT_EQ(caught.getExceptionCode(), ovrinCode);
            // Catching by reference keeps the full object, so its real type can still be found.
            // Catching by value would cut it down to the base.
            EXPECT_NE(dynamic_cast<const BrenicDOMException*>(&caught), nullptr);
            // Goes on to the next code, so the failure after the handlers is reached only if the
            // exception was caught as something else.
            continue;
        } catch (...) {
        }
        ADD_FAILURE() << "not caught as OvrinDOMException: " << code;
    }
}

}  // namespace
