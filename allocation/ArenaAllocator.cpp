// ArenaAllocator is a class template and lives entirely in its header; this
// unit compiles the header on its own, so that it stays self-contained.
#include "allocation/ArenaAllocator.hpp"
