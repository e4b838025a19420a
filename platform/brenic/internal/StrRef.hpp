#pragma once

// StrRef: a borrowed run of code units (pointer and length) in storage that
// something else owns, usually the blocks of a document. A null pointer
// stands for the null string.

#include "platform/brenic/BrenicDefs.hpp"

#include <cstdint>
#include <string_view>

struct StrRef {
    const DOMChar* units = nullptr;
    std::uint32_t length = 0;

    bool isNull() const noexcept { return units == nullptr; }
    std::u16string_view view() const noexcept {
        return units ? std::u16string_view(units, length) : std::u16string_view();
    }
};
