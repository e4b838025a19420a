// OvrinXSLTSerializationException: an error the serializer raises when the
// result cannot be written as xsl:output asks (XSLT 1.0 §16): a character
// the encoding cannot hold where no character reference may stand (an
// element or attribute name, a comment, a processing instruction, text of
// the text method), or a stream that fails.
#pragma once

#include <string>

#include "ovrinxslt_export.hpp"
#include "xslt/OvrinXSLTException.hpp"

class OVRINXSLT_EXPORT OvrinXSLTSerializationException : public OvrinXSLTException {
public:
    explicit OvrinXSLTSerializationException(const std::string& message);
    ~OvrinXSLTSerializationException() override;
};
