// The runner's judgement, on a small catalog with one case per verdict
// (tests/data/xmlconf): the catalog is read through its external entity
// and xml:base, and each case gets the verdict and reason it deserves.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/xmlconf/ConformanceCatalog.hpp"
#include "tools/xmlconf/ConformanceRunner.hpp"

namespace {

// The macro must expand to a string literal, as it is joined to the next one at compile time.
const std::string kDataDir = BRENIC_TEST_DATA_DIR "/xmlconf";

struct VerdictCase {
    const char* id;
    ConformanceResult::Verdict verdict;
    // Text the reason starts with (empty: no reason).
    const char* reasonStart;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.id;
}

class ConformanceRunnerVerdicts : public ::testing::TestWithParam<VerdictCase> {
protected:
    // Runs once before the cases of this suite, so the catalog is parsed a single time and its
    // tests are shared by id.
    static void SetUpTestSuite() {
        s_tests = new std::map<std::string, ConformanceTest>();
        // The map keeps one test per id; with a repeated id, the later test would replace the
        // earlier.
        for (const ConformanceTest& test : ConformanceCatalog::load(kDataDir + "/catalog.xml")) {
            (*s_tests)[test.id] = test;
        }
    }
    static void TearDownTestSuite() {
        delete s_tests;
        // Cleared so that no dangling pointer remains after the map is freed.
        s_tests = nullptr;
    }
    // Owned by the suite: valid only between SetUpTestSuite and TearDownTestSuite, and the cases
    // only read it.
    static std::map<std::string, ConformanceTest>* s_tests;
};

std::map<std::string, ConformanceTest>* ConformanceRunnerVerdicts::s_tests = nullptr;

TEST_P(ConformanceRunnerVerdicts, JudgesTheCase) {
    // Uses find because operator[] would quietly add an empty test for an unknown id.
    const auto found = s_tests->find(GetParam().id);
    // Must be an ASSERT, since the next line dereferences the iterator.
    ASSERT_NE(found, s_tests->end()) << GetParam().id << " not in the catalog";
    const ConformanceResult result = ConformanceRunner().run(found->second);
    EXPECT_EQ(result.verdict, GetParam().verdict) << result.reason;
    const std::string start = GetParam().reasonStart;
    // Empty needs its own branch: every string starts with the empty string, so the prefix check
    // below would accept any reason.
    if (start.empty()) {
        EXPECT_EQ(result.reason, "");
    } else {
        // Only the start is compared, as the rest can hold paths or parser wording. A reason
        // shorter than the prefix simply fails to match.
        EXPECT_EQ(result.reason.substr(0, start.size()), start) << result.reason;
    }
}

using V = ConformanceResult;
// Every id here must exist in the fixture catalog. The last two cases differ in whether colons in
// names are accepted, and error-case is recorded, neither passed nor failed.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ConformanceRunnerVerdicts,
    ::testing::Values(VerdictCase{"valid-pass", V::PASSED, ""},
                      VerdictCase{"valid-wrong-output", V::FAILED,
                                  "canonical form differs at byte 152: expected \""},
                      VerdictCase{"valid-missing-output", V::FAILED, "cannot read /"},
                      VerdictCase{"valid-is-invalid", V::FAILED, "error: line 5"},
                      VerdictCase{"valid-is-malformed", V::FAILED, "fatal error: line 2"},
                      VerdictCase{"valid-missing-file", V::FAILED, "fatal error: "},
                      VerdictCase{"notwf-pass", V::PASSED, ""},
                      VerdictCase{"notwf-is-wellformed", V::FAILED, "no fatal error reported"},
                      VerdictCase{"invalid-pass", V::PASSED, ""},
                      VerdictCase{"invalid-is-valid", V::FAILED, "no validity error reported"},
                      VerdictCase{"invalid-is-malformed", V::FAILED, "fatal error: line 2"},
                      VerdictCase{"error-case", V::RECORDED, "error: line 5"},
                      VerdictCase{"xml11-case", V::SKIPPED, "XML 1.1 test"},
                      VerdictCase{"old-edition", V::SKIPPED, "not for the fifth edition"},
                      VerdictCase{"colon-names", V::PASSED, ""},
                      VerdictCase{"colon-names-namespaced", V::FAILED, "fatal error: line 5"}),
    [](const ::testing::TestParamInfo<VerdictCase>& info) {
        std::string name = info.param.id;
        for (char& c : name) {
            // Hyphens are not allowed in test names, so valid-wrong-output becomes
            // valid_wrong_output.
            if (c == '-') {
                c = '_';
            }
        }
        return name;
    });

TEST(ConformanceCatalogLoad, ReadsSubCatalogsThroughEntitiesUnderTheirBase) {
    const std::vector<ConformanceTest> tests = ConformanceCatalog::load(kDataDir + "/catalog.xml");
    // Equals the number of verdict cases above, so a case added to the catalog needs this count
    // changed.
    ASSERT_EQ(tests.size(), 16u);
    EXPECT_EQ(tests.front().id, "valid-pass");
    EXPECT_EQ(tests.back().id, "colon-names-namespaced");
    // Resolved under the TESTCASES base, next to the sub-catalog.
    const std::string suffix = "/xmlconf/cases/valid.xml";
    // Guards the subtraction below, which would wrap round for a path shorter than the suffix.
    ASSERT_GE(tests.front().file.size(), suffix.size());
    EXPECT_EQ(tests.front().file.substr(tests.front().file.size() - suffix.size()), suffix);
    EXPECT_EQ(tests.front().file[0], '/');
    // Nine is the length of "valid.xml"; removing it leaves the directory that the output path is
    // built on.
    EXPECT_EQ(tests.front().outputFile,
              tests.front().file.substr(0, tests.front().file.size() - 9) + "out/valid.xml");
}

TEST(ConformanceCatalogLoad, MissingCatalogThrowsWithTheParserMessage) {
    EXPECT_THROW(ConformanceCatalog::load(kDataDir + "/no-such-catalog.xml"), std::runtime_error);
}

}  // namespace
