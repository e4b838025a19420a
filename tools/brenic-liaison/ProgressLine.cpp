/*
 * Counts the bytes of an input as they are read and shows the progress on one terminal line.
 * counting wraps a source, the streams made from that wrapper report each read to the shared
 * ProgressLine, and its read method redraws the line when the whole percentage moves.
 */
#include "tools/brenic-liaison/ProgressLine.hpp"

#include <cstdio>

#include "platform/brenic/BinInputStream.hpp"

namespace {

// Decimal megabytes with one digit after the point: 12345678 bytes give "12.3".
std::string megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
    return text;
}

class CountingStream : public BinInputStream {
public:
    CountingStream(std::unique_ptr<BinInputStream> inner, ProgressLine& progress)
        : m_inner(std::move(inner)), m_progress(progress) {}

    std::size_t readBytes(unsigned char* buffer, std::size_t capacity) override {
        const std::size_t count = m_inner->readBytes(buffer, capacity);
        // Counts what the inner stream delivered, not the capacity asked for.
        m_progress.read(count);
        return count;
    }

private:
    std::unique_ptr<BinInputStream> m_inner;
    ProgressLine& m_progress;
};

class CountingSource : public InputSource {
public:
    CountingSource(const InputSource& inner, ProgressLine& progress)
        : InputSource(inner.getSystemId()), m_inner(inner), m_progress(progress) {
        // The system id, public id and encoding are carried over, so a reader sees them as the
        // inner source gave them.
        setPublicId(inner.getPublicId());
        setEncoding(inner.getEncoding());
    }

    std::unique_ptr<BinInputStream> makeStream() const override {
        std::unique_ptr<BinInputStream> stream = m_inner.makeStream();
        // A null stream is handed on unwrapped, so the caller still sees that none was made and
        // CountingStream never holds a null one.
        if (!stream) {
            return stream;
        }
        return std::make_unique<CountingStream>(std::move(stream), m_progress);
    }

private:
    const InputSource& m_inner;
    ProgressLine& m_progress;
};

}  // namespace

// Whether to show is settled once. A total of 0 is not above the threshold, so read never divides
// by zero.
ProgressLine::ProgressLine(std::ostream& out, bool terminal, std::string name, std::uint64_t total)
    : m_out(out),
      m_shown(terminal && total > s_threshold),
      m_name(std::move(name)),
      m_total(total) {}

ProgressLine::~ProgressLine() {
    clear();
}

void ProgressLine::show(const std::string& text) {
    // Back to the start of the line, the new text, and the rest of the old
    // line erased.
    m_out << "\r" << text << "\x1b[K" << std::flush;
    m_visible = true;
}

void ProgressLine::read(std::size_t bytes) {
    m_read += bytes;
    if (!m_shown) {
        return;
    }
    // Capped at 100 in case more bytes arrive than the total given. With 5000000 of 20000000 read
    // this gives 25. The last percentage starts at -1, so the first read draws the line even at 0.
    const int percent = static_cast<int>(m_read >= m_total ? 100 : m_read * 100 / m_total);
    if (percent == m_percent) {
        return;
    }
    m_percent = percent;
    show("brenic-liaison: " + m_name + ": read " + megabytes(m_read) + " of " + megabytes(m_total) +
         " MB (" + std::to_string(percent) + "%)");
}

void ProgressLine::stage(const std::string& what) {
    if (m_shown) {
        show("brenic-liaison: " + m_name + ": " + what);
    }
}

void ProgressLine::clear() {
    // A second call, such as the destructor's after an explicit clear, writes nothing.
    if (m_visible) {
        m_out << "\r\x1b[K" << std::flush;
        m_visible = false;
    }
}

std::unique_ptr<InputSource> ProgressLine::counting(const InputSource& inner,
                                                    ProgressLine& progress) {
    return std::make_unique<CountingSource>(inner, progress);
}
