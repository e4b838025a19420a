/*
 * Builds the full error text once, at construction, and keeps its parts for the getters. what()
 * therefore gives kind, place and message together, while getMessage() gives the message alone.
 */
#include "xslt/OvrinXSLTException.hpp"

namespace {

std::string describe(OvrinXSLTException::Kind kind, const std::string& message,
                     const std::string& uri, unsigned long line, unsigned long column) {
    std::string text = OvrinXSLTException::kindName(kind);
    if (!uri.empty()) {
        text += " in " + uri;
        if (line != 0) {
            text += ":" + std::to_string(line);
            if (column != 0) {
                text += ":" + std::to_string(column);
            }
        }
    }
    return text + ": " + message;
}

}  // namespace

// The base class is initialised before the members, so describe works from the parameters.
OvrinXSLTException::OvrinXSLTException(Kind kind, const std::string& message,
                                       const std::string& uri, unsigned long line,
                                       unsigned long column)
    : std::runtime_error(describe(kind, message, uri, line, column)),
      m_kind(kind),
      m_message(message),
      m_uri(uri),
      m_line(line),
      m_column(column) {}

OvrinXSLTException::~OvrinXSLTException() = default;

const char* OvrinXSLTException::kindName(Kind kind) {
    switch (kind) {
        case STATIC_ERROR:
            return "static error";
        case XPATH_SYNTAX:
            return "XPath error";
        case LOAD_FAILURE:
            return "load failure";
        case DYNAMIC_ERROR:
            return "run-time error";
        case TERMINATED:
            return "terminated";
        case RECURSION_LIMIT:
            return "recursion limit";
        case STEP_BUDGET:
            return "step budget";
        case CANCELLED:
            return "cancelled";
    }
    // Reached only for a value outside the enumerators.
    return "error";
}
