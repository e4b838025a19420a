// OvrinDOMStringPool::get against a std::unordered_set of the same strings.
//
// Hit: every string is already held; one iteration asks for each of them
// once, in a shuffled order, through copies that are not the held strings
// (the set's peer operation is find, its cheapest lookup).
// Miss: one iteration makes an empty container and asks for each string
// once, so every request adds a string (the pool's get adds on a miss; the
// set's insert is the peer); making and destroying the container is part of
// both. Sizes: 1,000 and 1,000,000 distinct strings of 4 to 64 code units.
//
// After the runs the program prints, per case, the pool's time divided by
// the set's (below 1: the pool is faster).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ovrin/OvrinDOMStringPool.hpp"

namespace {

// Distinct strings of 4 to 64 code units, the same for every run.
const std::vector<OvrinDOMString>& strings(std::size_t count) {
    static std::map<std::size_t, std::vector<OvrinDOMString>> s_cache;
    auto found = s_cache.find(count);
    if (found != s_cache.end()) {
        return found->second;
    }
    std::mt19937_64 random(count);
    std::uniform_int_distribution<unsigned int> length(4, 64);
    std::uniform_int_distribution<unsigned int> unit(0x20, 0x24FF);
    std::unordered_set<OvrinDOMString> seen;
    std::vector<OvrinDOMString> result;
    result.reserve(count);
    std::vector<OvrinDOMChar> buffer;
    while (result.size() < count) {
        buffer.resize(length(random));
        for (OvrinDOMChar& u : buffer) {
            u = static_cast<OvrinDOMChar>(unit(random));
        }
        OvrinDOMString s(buffer.data(), static_cast<unsigned int>(buffer.size()));
        if (seen.insert(s).second) {
            result.push_back(std::move(s));
        }
    }
    return s_cache.emplace(count, std::move(result)).first->second;
}

// The same strings as strings(count), as separate copies in another order.
std::vector<OvrinDOMString> shuffledCopies(std::size_t count) {
    std::vector<OvrinDOMString> copies = strings(count);
    std::shuffle(copies.begin(), copies.end(), std::mt19937_64(count + 1));
    return copies;
}

void PoolHit(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    OvrinDOMStringPool pool(1024, 101, 15);
    for (const OvrinDOMString& s : strings(count)) {
        pool.get(s);
    }
    const std::vector<OvrinDOMString> queries = shuffledCopies(count);
    for (auto _ : state) {
        for (const OvrinDOMString& q : queries) {
            benchmark::DoNotOptimize(&pool.get(q));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

void SetHit(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    std::unordered_set<OvrinDOMString> set(strings(count).begin(), strings(count).end());
    const std::vector<OvrinDOMString> queries = shuffledCopies(count);
    for (auto _ : state) {
        for (const OvrinDOMString& q : queries) {
            benchmark::DoNotOptimize(&*set.find(q));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

void PoolMiss(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::vector<OvrinDOMString>& input = strings(count);
    for (auto _ : state) {
        OvrinDOMStringPool pool(1024, 101, 15);
        for (const OvrinDOMString& s : input) {
            benchmark::DoNotOptimize(&pool.get(s));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

void SetMiss(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::vector<OvrinDOMString>& input = strings(count);
    for (auto _ : state) {
        std::unordered_set<OvrinDOMString> set;
        for (const OvrinDOMString& s : input) {
            benchmark::DoNotOptimize(&*set.insert(s).first);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

BENCHMARK(PoolHit)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetHit)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolMiss)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetMiss)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Prints as usual and remembers each run's time per iteration by name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }

    void printRatios() const {
        std::printf("\npool time / unordered_set time (goal: at most 1.20)\n");
        for (const char* kind : {"Hit", "Miss"}) {
            for (const char* size : {"1000", "1000000"}) {
                const auto pool = m_times.find(std::string("Pool") + kind + "/" + size);
                const auto set = m_times.find(std::string("Set") + kind + "/" + size);
                if (pool == m_times.end() || set == m_times.end() || set->second <= 0) {
                    continue;
                }
                std::printf("  %-4s %8s strings: %.2f\n", kind, size, pool->second / set->second);
            }
        }
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
