/*
 * Keeps the caller's parameters in a vector, where both setters go through set() so that an
 * expanded name has at most one entry and find() can stop at its first match.
 */
#include "xslt/OvrinXSLTParameters.hpp"

#include <utility>

void OvrinXSLTParameters::setExpression(const OvrinDOMString& namespaceURI,
                                        const OvrinDOMString& localName,
                                        const OvrinDOMString& expression) {
    set(Parameter{namespaceURI, localName, expression, true});
}

void OvrinXSLTParameters::setString(const OvrinDOMString& namespaceURI,
                                    const OvrinDOMString& localName, const OvrinDOMString& value) {
    set(Parameter{namespaceURI, localName, value, false});
}

// The pointer aims into m_parameters, so a later setter call may change the entry or, when the
// vector grows, leave the pointer dangling.
const OvrinXSLTParameters::Parameter* OvrinXSLTParameters::find(
    const OvrinDOMString& namespaceURI, const OvrinDOMString& localName) const {
    for (const Parameter& parameter : m_parameters) {
        if (parameter.namespaceURI == namespaceURI && parameter.localName == localName) {
            return &parameter;
        }
    }
    return nullptr;
}

void OvrinXSLTParameters::set(Parameter parameter) {
    for (Parameter& existing : m_parameters) {
        if (existing.namespaceURI == parameter.namespaceURI &&
            existing.localName == parameter.localName) {
            // Replaces the kind along with the value: setExpression then setString on one name
            // leaves a plain string.
            existing = std::move(parameter);
            return;
        }
    }
    m_parameters.push_back(std::move(parameter));
}
