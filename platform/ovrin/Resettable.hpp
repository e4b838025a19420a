// Resettable: an object that can be returned to its initial working state
// between runs without being destroyed. Thread safety: defined by the
// implementing class.
#pragma once

#include "ovrinsupport_export.hpp"

class OVRIN_EXPORT Resettable {
public:
    Resettable();
    virtual ~Resettable();

    virtual void reset() = 0;

protected:
    Resettable(const Resettable&);
    Resettable& operator=(const Resettable&);
};
