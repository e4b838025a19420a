#pragma once

// DOMStringAccess: how the model makes and reads DOMStrings that share
// storage, without copying units.

#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/SharedHolder.hpp"

struct DOMStringAccess {
    // A string over `count` units of `holder` (null holder: static storage).
    static DOMString make(const DOMChar* units, unsigned int count, SharedHolder* holder) noexcept {
        return DOMString(units, count, holder);
    }
    static SharedHolder* holder(const DOMString& s) noexcept { return s.m_holder; }
};
