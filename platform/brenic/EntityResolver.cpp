/*
 * Supplies the out-of-line destructor and a redirectEntity default that ignores both ids.
 */
#include "platform/brenic/EntityResolver.hpp"

EntityResolver::~EntityResolver() = default;

std::u16string EntityResolver::redirectEntity(const DOMChar*, const DOMChar*) {
    return std::u16string();
}
