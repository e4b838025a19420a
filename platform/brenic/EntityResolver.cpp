#include "platform/brenic/EntityResolver.hpp"

EntityResolver::~EntityResolver() = default;
