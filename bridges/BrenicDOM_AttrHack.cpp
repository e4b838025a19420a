/*
 * Each constructor passes its argument on to DOM_Attr, and copying is the base's own, so
 * references are managed there.
 */
#include "bridges/BrenicDOM_AttrHack.hpp"

BrenicDOM_AttrHack::BrenicDOM_AttrHack(AttrImpl* impl) : DOM_Attr(impl) {}

BrenicDOM_AttrHack::BrenicDOM_AttrHack(const DOM_Attr& attr) : DOM_Attr(attr) {}

BrenicDOM_AttrHack::BrenicDOM_AttrHack(const BrenicDOM_AttrHack& other) = default;

BrenicDOM_AttrHack& BrenicDOM_AttrHack::operator=(const BrenicDOM_AttrHack& other) = default;

BrenicDOM_AttrHack::~BrenicDOM_AttrHack() = default;
