#include "platform/ovrin/XMLParserLiaison.hpp"

XMLParserLiaison::XMLParserLiaison() = default;

// Key function: the vtable is emitted here.
XMLParserLiaison::~XMLParserLiaison() = default;
