/*
 * Defines the abstract attribute list's destructor out of line, in one source file.
 */
#include "platform/brenic/AttributeList.hpp"

AttributeList::~AttributeList() = default;
