// Creating and destroying 1,000,000 objects of about 100 bytes: through an
// ArenaAllocator with blocks of 25 objects, against new and delete of each
// object. Both runs do the same work per object (construct, later destroy);
// the program prints the time of the arena relative to new/delete.
//
// The pair runs twice. First with the heap as it comes: the arena's blocks
// (2,500 bytes each) are merged and handed back to the system when the arena
// goes, so every round faults its pages in anew, whereas 100-byte chunks stay
// cached in the heap between rounds. Then with the heap told never to give
// memory back, so that both sides reuse warm pages and the comparison shows
// the cost of the allocation schemes themselves.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "allocation/ArenaAllocator.hpp"

namespace {

constexpr int kObjectCount = 1000000;
constexpr unsigned int kBlockSize = 25;

// About 100 bytes, with a constructor and destructor that touch the object,
// so neither can be optimised away.
struct Payload {
    explicit Payload(int value) : m_value(value) { m_bytes[0] = static_cast<char>(value); }
    ~Payload() { benchmark::DoNotOptimize(m_bytes[0]); }
    int m_value;
    char m_bytes[96];
};
static_assert(sizeof(Payload) == 100, "the objects measured are 100 bytes");

void BM_ArenaAllocator(benchmark::State& state) {
    for (auto _ : state) {
        ArenaAllocator<Payload> arena(kBlockSize);
        for (int i = 0; i < kObjectCount; ++i) {
            benchmark::DoNotOptimize(arena.create(i));
        }
        // The arena's destructor destroys every object and frees the blocks.
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void BM_NewDelete(benchmark::State& state) {
    std::vector<Payload*> objects;
    objects.reserve(kObjectCount);
    for (auto _ : state) {
        for (int i = 0; i < kObjectCount; ++i) {
            objects.push_back(new Payload(i));
            benchmark::DoNotOptimize(objects.back());
        }
        for (Payload* object : objects) {
            delete object;
        }
        objects.clear();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

// Keeps freed memory in the heap for the rest of the run.
void keepHeapMemory() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
}

void BM_ArenaAllocator_WarmHeap(benchmark::State& state) {
    keepHeapMemory();
    BM_ArenaAllocator(state);
}

void BM_NewDelete_WarmHeap(benchmark::State& state) {
    keepHeapMemory();
    BM_NewDelete(state);
}

// Registration order is run order: the default heap pair comes first.
BENCHMARK(BM_ArenaAllocator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArenaAllocator_WarmHeap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewDelete_WarmHeap)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's real time per iteration, so
// that the ratio of the two can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // With repetitions the mean stands for the benchmark; without,
            // its one run does.
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (mean || (run.run_type == Run::RT_Iteration &&
                         m_means.count(run.run_name.function_name) == 0)) {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
            if (mean) {
                m_means.insert(run.run_name.function_name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, double>& times() const { return m_times; }

private:
    std::map<std::string, double> m_times;
    std::set<std::string> m_means;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& times = reporter.times();
    const auto printRatio = [&times](const char* label, const char* arenaName,
                                     const char* plainName) {
        const auto arena = times.find(arenaName);
        const auto plain = times.find(plainName);
        if (arena != times.end() && plain != times.end() && arena->second > 0) {
            std::printf(
                "%s: time ratio arena / new+delete = %.3f (new+delete takes %.2fx the arena "
                "time)\n",
                label, arena->second / plain->second, plain->second / arena->second);
        }
    };
    printRatio("default heap", "BM_ArenaAllocator", "BM_NewDelete");
    printRatio("warm heap", "BM_ArenaAllocator_WarmHeap", "BM_NewDelete_WarmHeap");
    return 0;
}
