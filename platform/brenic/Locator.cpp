/*
 * Defines the virtual destructor of the position interface out of line.
 */
#include "platform/brenic/Locator.hpp"

Locator::~Locator() = default;
