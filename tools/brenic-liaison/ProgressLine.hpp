#pragma once

// ProgressLine: one line on standard error that shows how far the parse of
// a large input has got, rewritten in place and cleared at the end.
//
// It shows itself only for an input of more than 8 MB and only on a
// terminal, so that scripts and logs never see it. While the input is read
// the line says how many megabytes of how many, and the percentage; it is
// rewritten only when the percentage changes. Then it names the stage that
// follows the reading (building the bridge document). clear() erases it;
// the destructor clears it too.
//
// Thread-safety: one thread; the stream is borrowed.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "platform/brenic/InputSource.hpp"

class ProgressLine {
public:
    static constexpr std::uint64_t s_threshold = 8 * 1000 * 1000;

    // `terminal`: whether `out` is a terminal; `total`: the input's size in
    // bytes (0 when unknown, which shows nothing).
    ProgressLine(std::ostream& out, bool terminal, std::string name, std::uint64_t total);
    ~ProgressLine();

    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool isShown() const { return m_shown; }

    // `bytes` more bytes of the input have been read.
    void read(std::size_t bytes);
    // The reading is over; `what` is being done now.
    void stage(const std::string& what);
    void clear();

    // A source that reads `inner` and counts what it reads on `progress`;
    // both must outlive it.
    static std::unique_ptr<InputSource> counting(const InputSource& inner, ProgressLine& progress);

private:
    void show(const std::string& text);

    std::ostream& m_out;
    const bool m_shown;
    const std::string m_name;
    const std::uint64_t m_total;
    std::uint64_t m_read = 0;
    int m_percent = -1;
    bool m_visible = false;
};
