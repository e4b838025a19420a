// xmlconf: runs a W3C XML conformance catalog with the Brenic DOM parser.
//
//   xmlconf [--expected-failures FILE] [--timeout SECONDS] [--verbose]
//           [--through build|mapping] CATALOG
//
// With --through, each document is parsed by the parser liaison, which makes
// its bridge document in that mode, and its canonical form is written by
// walking the node interface; without it, the DOM parser's document is read
// through its handles.
// Each case runs in a child process with a time limit (10 s unless
// --timeout says otherwise; 0 runs the cases in this process, without a
// limit), so that a case that hangs or crashes the parser fails alone.
// Prints one line per failed case ("FAIL id type: reason"; a failure that
// the expected-failures file lists is printed as "XFAIL" with the listed
// reason), one "RECORDED" line per error case (with what the parser
// reported; error cases are run, not judged, and count as passed), and ends
// with "N passed, N failed, N skipped"; listed failures count as failed. With --verbose every case
// is printed. Exit status: 0 when every failure is listed as expected, 1 when any other case
// failed, 2 when the catalog or the list cannot be read.

#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tools/xmlconf/ConformanceCatalog.hpp"
#include "tools/xmlconf/ConformanceRunner.hpp"
#include "tools/xmlconf/ExpectedFailures.hpp"
#include "tools/xmlconf/IsolatedCall.hpp"

namespace {

int usage() {
    std::cerr << "usage: xmlconf [--expected-failures FILE] [--timeout SECONDS] [--verbose] "
                 "[--through build|mapping] CATALOG\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string catalogPath;
    std::string expectedPath;
    bool verbose = false;
    int timeoutSeconds = 10;
    ConformanceRunner::Through through = ConformanceRunner::DIRECT;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--expected-failures") == 0 && i + 1 < argc) {
            expectedPath = argv[++i];
        } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            const char* text = argv[++i];
            char* end = nullptr;
            const long value = std::strtol(text, &end, 10);
            if (end == text || *end != '\0' || value < 0 || value > 86400) {
                return usage();
            }
            timeoutSeconds = static_cast<int>(value);
        } else if (std::strcmp(argv[i], "--through") == 0 && i + 1 < argc) {
            const std::string mode = argv[++i];
            if (mode == "build") {
                through = ConformanceRunner::BUILD;
            } else if (mode == "mapping") {
                through = ConformanceRunner::MAPPING;
            } else {
                return usage();
            }
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (argv[i][0] == '-' || !catalogPath.empty()) {
            return usage();
        } else {
            catalogPath = argv[i];
        }
    }
    if (catalogPath.empty()) {
        return usage();
    }

    ExpectedFailures expected;
    if (!expectedPath.empty()) {
        std::ifstream in(expectedPath);
        std::string error;
        if (!in) {
            std::cerr << "xmlconf: cannot read " << expectedPath << "\n";
            return 2;
        }
        if (!expected.read(in, error)) {
            std::cerr << "xmlconf: " << expectedPath << ": " << error << "\n";
            return 2;
        }
    }

    std::vector<ConformanceTest> tests;
    try {
        tests = ConformanceCatalog::load(catalogPath);
    } catch (const std::exception& e) {
        std::cerr << "xmlconf: " << catalogPath << ": " << e.what() << "\n";
        return 2;
    }
    if (tests.empty()) {
        std::cerr << "xmlconf: " << catalogPath << ": no test cases found\n";
        return 2;
    }

    const ConformanceRunner runner(through);
    int passed = 0;
    int failed = 0;
    int skipped = 0;
    int unexpected = 0;
    std::set<std::string> failedIds;
    std::set<std::string> catalogIds;
    for (const ConformanceTest& test : tests) {
        catalogIds.insert(test.id);
        const ConformanceResult result =
            timeoutSeconds == 0
                ? runner.run(test)
                : IsolatedCall::run([&runner, &test] { return runner.run(test); }, timeoutSeconds);
        switch (result.verdict) {
            case ConformanceResult::PASSED:
            case ConformanceResult::RECORDED:
                ++passed;
                if (result.verdict == ConformanceResult::RECORDED) {
                    std::cout << "RECORDED " << test.id << " " << test.type << ": " << result.reason
                              << "\n";
                } else if (verbose) {
                    std::cout << "PASS " << test.id << " " << test.type << "\n";
                }
                break;
            case ConformanceResult::SKIPPED:
                ++skipped;
                if (verbose) {
                    std::cout << "SKIP " << test.id << " " << test.type << ": " << result.reason
                              << "\n";
                }
                break;
            case ConformanceResult::FAILED:
                ++failed;
                failedIds.insert(test.id);
                if (expected.contains(test.id)) {
                    std::cout << "XFAIL " << test.id << " " << test.type << ": " << result.reason
                              << " (expected: " << expected.reason(test.id) << ")\n";
                } else {
                    ++unexpected;
                    std::cout << "FAIL " << test.id << " " << test.type << ": " << result.reason
                              << "\n";
                }
                break;
        }
    }
    // A listed case that no longer fails is reported, so that the list can
    // be kept to real failures; one that this catalog does not hold (the
    // list serves the whole suite and its subsets) is said to be absent.
    for (const auto& entry : expected.entries()) {
        if (catalogIds.count(entry.first) == 0) {
            std::cout << "NOTE " << entry.first << " is listed as an expected failure but "
                      << "is not in the catalog\n";
        } else if (failedIds.count(entry.first) == 0) {
            std::cout << "NOTE " << entry.first << " is listed as an expected failure but "
                      << "did not fail\n";
        }
    }
    if (!expected.entries().empty()) {
        std::cout << (failed - unexpected) << " of the failures are expected, " << unexpected
                  << " are not\n";
    }
    std::cout << passed << " passed, " << failed << " failed, " << skipped << " skipped"
              << std::endl;
    return unexpected == 0 ? 0 : 1;
}
