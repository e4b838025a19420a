#include "xslt/OvrinXSLTSerializationException.hpp"

OvrinXSLTSerializationException::OvrinXSLTSerializationException(const std::string& message)
    : std::runtime_error(message) {}

OvrinXSLTSerializationException::~OvrinXSLTSerializationException() = default;
