/*
 * Passes DYNAMIC_ERROR to the base class, so handlers of OvrinXSLTException see that kind.
 */
#include "xslt/OvrinXSLTSerializationException.hpp"

OvrinXSLTSerializationException::OvrinXSLTSerializationException(const std::string& message)
    : OvrinXSLTException(DYNAMIC_ERROR, message) {}

OvrinXSLTSerializationException::~OvrinXSLTSerializationException() = default;
