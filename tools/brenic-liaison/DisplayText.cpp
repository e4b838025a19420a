/*
 * Builds a quoted, one-line UTF-8 form of UTF-16 text. One pass collects runs of ordinary units
 * and converts each run as a whole, writing an escape between runs where needed. The length limit
 * counts source units, so escapes and the closing dots can make the output longer.
 */
#include "tools/brenic-liaison/DisplayText.hpp"

#include "platform/ovrin/OvrinDOMString.hpp"

std::string DisplayText::quoted(const char16_t* units, std::size_t count, std::size_t limit) {
    const bool cut = count > limit;
    std::size_t shown = cut ? limit : count;
    // Never cut between the two halves of a surrogate pair.
    if (cut && shown > 0 && units[shown - 1] >= 0xD800 && units[shown - 1] <= 0xDBFF) {
        // With a limit of 40 and a high surrogate at index 39, only 39 units are shown.
        --shown;
    }
    std::string out = "\"";
    std::size_t runStart = 0;
    // Converts the units from runStart up to end; an empty run, as between two adjacent escapes,
    // adds nothing.
    const auto flushRun = [&](std::size_t end) {
        if (end > runStart) {
            out += OvrinDOMString(units + runStart,
                                  static_cast<OvrinDOMString::size_type>(end - runStart))
                       .toUTF8();
        }
    };
    for (std::size_t i = 0; i < shown; ++i) {
        const char* escape = nullptr;
        switch (units[i]) {
            case u'\n':
                escape = "\\n";
                break;
            case u'\r':
                escape = "\\r";
                break;
            case u'\t':
                escape = "\\t";
                break;
            case u'\\':
                escape = "\\\\";
                break;
            case u'"':
                escape = "\\\"";
                break;
            case 0:
                // An inner zero unit would end the string in the UTF-8
                // conversion; it is shown, not lost.
                escape = "\\0";
                break;
            default:
                break;
        }
        if (escape != nullptr) {
            flushRun(i);
            out += escape;
            runStart = i + 1;
        }
    }
    // Text after the last escape is still pending here.
    flushRun(shown);
    out += '"';
    if (cut) {
        out += "...";
    }
    return out;
}
