#pragma once

// BenchRandom: a small deterministic generator (a 64-bit linear
// congruential one), so that every run of a benchmark generates the same
// bytes. Not for anything but benchmark data.
//
// Thread contract: one generator per thread.

#include <cstdint>

namespace bench_support {

class BenchRandom {
public:
    explicit BenchRandom(std::uint64_t seed = 0x2545F4914F6CDD1Dull) : m_state(seed) {}

    std::uint32_t next() {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(m_state >> 33);
    }
    // A number in [0, n).
    std::uint32_t below(std::uint32_t n) { return next() % n; }
    // True once in `n` draws on average.
    bool oneIn(std::uint32_t n) { return below(n) == 0; }

private:
    std::uint64_t m_state;
};

}  // namespace bench_support
