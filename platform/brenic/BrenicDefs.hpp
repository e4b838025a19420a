#pragma once

// Basic types shared by every public header of the Brenic library.

#include "brenic_export.hpp"

// One UTF-16 code unit. Every string the library takes or gives is made of
// these.
using DOMChar = char16_t;
