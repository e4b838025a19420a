/*
 * Defines the message handler interface's virtual destructor out of line, in one translation unit.
 */
#include "xslt/OvrinXSLTMessageHandler.hpp"

OvrinXSLTMessageHandler::~OvrinXSLTMessageHandler() = default;
