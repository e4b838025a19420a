/*
 * Hands the parser standard input as a stream. Every makeStream() call gives a new object over the
 * same descriptor 0, so a second stream goes on where the first stopped.
 */
#include "platform/brenic/StdInInputSource.hpp"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Reads file descriptor 0 directly, so that nothing is buffered ahead of the
// parser.
class StdInStream final : public BinInputStream {
public:
    std::size_t readBytes(unsigned char* buffer, std::size_t capacity) override {
        for (;;) {
            const ssize_t count = ::read(0, buffer, capacity);
            if (count >= 0) {
                return static_cast<std::size_t>(count);
            }
            // A signal that interrupts the read gives EINTR and the loop tries again; other
            // failures throw.
            if (errno != EINTR) {
                throw std::runtime_error(std::string("read error on standard input: ") +
                                         std::strerror(errno));
            }
        }
    }
};

}  // namespace

StdInInputSource::StdInInputSource() : InputSource(u"stdin") {}

StdInInputSource::~StdInInputSource() = default;

std::unique_ptr<BinInputStream> StdInInputSource::makeStream() const {
    return std::make_unique<StdInStream>();
}
