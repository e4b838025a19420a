// OvrinXSLTException: an error the XSLT processor raises, static (found
// while compiling a stylesheet) or dynamic (found while transforming).
//
// Each error has a kind, a one-line message, and where known the URI of the
// stylesheet module it belongs to and a line and column there (0 when the
// node interface does not give them).
#pragma once

#include <stdexcept>
#include <string>

#include "ovrinxslt_export.hpp"

class OVRINXSLT_EXPORT OvrinXSLTException : public std::runtime_error {
public:
    enum Kind {
        // A stylesheet that is not well formed XSLT: an unknown or misplaced
        // instruction, a missing or bad attribute, a bad QName or pattern.
        STATIC_ERROR,
        // An XPath expression of the stylesheet that does not compile.
        XPATH_SYNTAX,
        // A module that xsl:include or xsl:import names could not be loaded,
        // or includes itself.
        LOAD_FAILURE,
        // An error while transforming that the Recommendation gives no
        // recovery for (an XPath evaluation error, an unknown template name,
        // a value of the wrong type).
        DYNAMIC_ERROR,
        // xsl:message with terminate="yes".
        TERMINATED,
        // Templates nested deeper than the transformation's depth limit.
        RECURSION_LIMIT,
        // The transformation used up its step budget.
        STEP_BUDGET,
        // The caller's cancellation flag was raised.
        CANCELLED
    };

    OvrinXSLTException(Kind kind, const std::string& message,
                       const std::string& uri = std::string(), unsigned long line = 0,
                       unsigned long column = 0);
    ~OvrinXSLTException() override;

    Kind getKind() const { return m_kind; }
    // The message alone, without the place.
    const std::string& getMessage() const { return m_message; }
    const std::string& getURI() const { return m_uri; }
    unsigned long getLine() const { return m_line; }
    unsigned long getColumn() const { return m_column; }

    // The kind's name, as messages show it ("static error").
    static const char* kindName(Kind kind);

private:
    Kind m_kind;
    std::string m_message;
    std::string m_uri;
    unsigned long m_line;
    unsigned long m_column;
};
