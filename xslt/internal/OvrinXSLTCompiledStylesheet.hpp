// OvrinXSLTCompiledStylesheet: what compiling a stylesheet gives, shared by
// every copy of an OvrinXSLTStylesheet and read-only after compile.
#pragma once

#include "xslt/OvrinXSLTOutputProperties.hpp"

class OvrinXSLTCompiledStylesheet {
public:
    OvrinXSLTOutputProperties output;
};
