// A program outside the project that includes the installed headers and
// links the installed libraries.
#include "brenic_export.hpp"
#include "brenicliaison_export.hpp"
#include "ovrinsupport_export.hpp"

int main() { return 0; }
