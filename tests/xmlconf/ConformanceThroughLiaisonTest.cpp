// The conformance runner through the parser liaison: on every case of the
// fixture catalog (one case per verdict), a runner that parses through the
// liaison and writes through the node interface, in build or mapping mode,
// comes to the verdict and the reason of the direct runner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/xmlconf/ConformanceCatalog.hpp"
#include "tools/xmlconf/ConformanceRunner.hpp"

namespace {

const std::string kCatalog = BRENIC_TEST_DATA_DIR "/xmlconf/catalog.xml";

class ConformanceThroughLiaison : public ::testing::TestWithParam<ConformanceRunner::Through> {};

TEST_P(ConformanceThroughLiaison, AgreesWithTheDirectRunOnEveryCase) {
    const std::vector<ConformanceTest> tests = ConformanceCatalog::load(kCatalog);
    ASSERT_GE(tests.size(), 10u);
    const ConformanceRunner direct;
    const ConformanceRunner through(GetParam());
    int judged = 0;
    for (const ConformanceTest& test : tests) {
        SCOPED_TRACE(test.id);
        const ConformanceResult expected = direct.run(test);
        const ConformanceResult actual = through.run(test);
        EXPECT_EQ(actual.verdict, expected.verdict) << actual.reason;
        EXPECT_EQ(actual.reason, expected.reason);
        judged += expected.verdict == ConformanceResult::PASSED ||
                  expected.verdict == ConformanceResult::FAILED;
    }
    EXPECT_GE(judged, 8) << "the catalog still judges cases of every kind";
}

INSTANTIATE_TEST_SUITE_P(Modes, ConformanceThroughLiaison,
                         ::testing::Values(ConformanceRunner::BUILD, ConformanceRunner::MAPPING),
                         [](const ::testing::TestParamInfo<ConformanceRunner::Through>& info) {
                             return std::string(info.param == ConformanceRunner::BUILD ? "Build"
                                                                                       : "Mapping");
                         });

}  // namespace
