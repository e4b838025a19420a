/*
 * Defines the result handler interface's virtual destructor out of line, in one translation unit.
 */
#include "xslt/OvrinXSLTResultHandler.hpp"

OvrinXSLTResultHandler::~OvrinXSLTResultHandler() = default;
