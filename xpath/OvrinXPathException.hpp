// OvrinXPathException: every error the XPath evaluator raises.
//
// Each error carries its kind, a one-line message and, where the error
// belongs to a place in the expression, the offset of that place in UTF-16
// code units from the start of the expression (npos when there is none).
// A syntax error also says what the parser expected where it stopped.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "ovrinxpath_export.hpp"

class OVRINXPATH_EXPORT OvrinXPathException : public std::runtime_error {
public:
    enum Kind {
        // compile: the text is not an XPath 1.0 expression, or exceeds the
        // limits (nesting depth, length; see OvrinXPath.hpp).
        SYNTAX,
        // compile, or evaluate for a call that compile left to the
        // evaluation's resolver: no function of that name and arity.
        UNKNOWN_FUNCTION,
        // compile: a core function called with a number of arguments it
        // does not take.
        ARITY,
        // a prefix of a name test, variable or function that nothing binds.
        UNBOUND_PREFIX,
        // evaluate: a variable that neither the context's variables nor
        // its variable resolver know.
        UNBOUND_VARIABLE,
        // a value used where XPath needs a node-set (a step after it, a
        // union operand, a predicate's target, count(), sum(), local-name()
        // and its kin), or a result read as a node-set that is not one.
        TYPE,
        // evaluate: an extension function failed; the message is what it
        // threw (a std::exception's what()).
        EXTENSION_FUNCTION,
        // evaluate: the evaluation took more steps than the context allows,
        // or its cancel flag was raised (OvrinXPathContext::setMaxSteps,
        // setCancelFlag).
        STOPPED,
        // evaluate: the context cannot start an evaluation (no context
        // node).
        CONTEXT
    };

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    OvrinXPathException(Kind kind, const std::string& message, std::size_t offset = npos,
                        const std::string& expected = std::string());
    ~OvrinXPathException() override;

    Kind getKind() const { return m_kind; }
    // The message without the offset ("unknown function 'foo'").
    const std::string& getMessage() const { return m_message; }
    // The offset of the construct in the expression, or npos.
    std::size_t getOffset() const { return m_offset; }
    // For SYNTAX, what the parser expected where it stopped ("a step",
    // "']'"...); empty for the other kinds.
    const std::string& getExpected() const { return m_expected; }

    // The kind's name in lower case ("syntax", "unknown function"...).
    static const char* kindName(Kind kind);

private:
    Kind m_kind;
    std::string m_message;
    std::size_t m_offset;
    std::string m_expected;
};
