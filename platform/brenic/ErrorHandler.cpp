/*
 * Defines the virtual destructor of the error handler interface out of line.
 */
#include "platform/brenic/ErrorHandler.hpp"

ErrorHandler::~ErrorHandler() = default;
