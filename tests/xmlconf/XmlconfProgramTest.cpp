// The xmlconf program as CTest and users run it: its output lines, its
// summary and its exit status, with and without an expected-failures list.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

// kCatalog is built from this during static initialization, so this definition has to stay above
// it.
const std::string kDataDir = BRENIC_TEST_DATA_DIR "/xmlconf";

struct RunOutput {
    // Stays -1 when the program could not be started. No case expects -1, so that run fails the
    // status check.
    int status = -1;
    std::string text;
};

// Runs xmlconf with `arguments` (already quoted), standard error merged in.
RunOutput runXmlconf(const std::string& arguments) {
    RunOutput out;
    // The quotes keep spaces in the program's path from splitting it in the shell. Error and usage
    // messages are matched in the same text as the results, whichever stream carries them.
    const std::string command = std::string("'") + XMLCONF_PROGRAM + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[4096];
    std::size_t n;
    // Reads until the pipe is drained before closing it, since a program still writing to a closed
    // pipe would be stopped and its status lost. The byte count is passed on because fread does
    // not end the buffer with a null.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.text.append(buffer, n);
    }
    const int raw = pclose(pipe);
    // pclose returns a wait status, not the exit code, so it has to be unpacked before it can be
    // compared with 0, 1 or 2. A shell that cannot find the program exits with 127, which no case
    // expects either.
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The cases below fill these members by position, so reordering them changes what each case means.
struct ProgramCase {
    // Becomes part of the test's name through the lambda at the end, so it must be unique and made
    // of letters and digits.
    const char* name;
    std::string arguments;
    int status;
    // Lines (or parts of lines) the output must hold.
    std::vector<std::string> present;
    // Searched in the same text as `present`: "\nFAIL " forbids lines that start with FAIL but
    // lets "\nXFAIL " through, while "XFAIL" is forbidden anywhere.
    std::vector<std::string> absent;
    // The last line, or empty when it does not matter.
    std::string lastLine;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.name;
}

class XmlconfProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(XmlconfProgram, PrintsAndExitsAsDocumented) {
    const ProgramCase& c = GetParam();
    const RunOutput out = runXmlconf(c.arguments);
    EXPECT_EQ(out.status, c.status) << out.text;
    // With a line end in front, "\nX" matches X at the start of any line.
    const std::string lines = "\n" + out.text;
    for (const std::string& text : c.present) {
        EXPECT_NE(lines.find(text), std::string::npos) << "missing: " << text << "\n" << out.text;
    }
    for (const std::string& text : c.absent) {
        EXPECT_EQ(lines.find(text), std::string::npos) << "unexpected: " << text << "\n"
                                                       << out.text;
    }
    if (!c.lastLine.empty()) {
        // Guards the substr below: with shorter output the unsigned subtraction would wrap round
        // and substr would throw. The extra character is the line end before the last line, so
        // kSummary, 30 characters long, is compared with the final 31.
        ASSERT_GE(out.text.size(), c.lastLine.size() + 1);
        EXPECT_EQ(out.text.substr(out.text.size() - c.lastLine.size() - 1), "\n" + c.lastLine)
            << out.text;
    }
}

const std::string kCatalog = "'" + kDataDir + "/catalog.xml'";
// The same with and without a list: expected failures still count among the 9 failed, and only the
// exit status and the extra lines differ.
const std::string kSummary = "5 passed, 9 failed, 2 skipped\n";

// Status 0 means every failure is on the list, 1 that at least one is not, and 2 that the
// arguments, the list or the catalog were refused before any summary. UnlistedFailureAndStaleEntry
// has both an unlisted failure and stale entries, so its status 1 does not show that a stale entry
// alone would fail a run.
INSTANTIATE_TEST_SUITE_P(
    Runs, XmlconfProgram,
    ::testing::Values(
        ProgramCase{"FailuresWithoutAList",
                    kCatalog,
                    1,
                    {"\nFAIL valid-wrong-output valid: canonical form differs at byte ",
                     "\nFAIL notwf-is-wellformed not-wf: no fatal error reported\n",
                     "\nFAIL invalid-is-valid invalid: no validity error reported\n",
                     "\nRECORDED error-case error: error: line 5"},
                    {"FAIL valid-pass", "FAIL xml11-case", "FAIL colon-names valid", "XFAIL",
                     "PASS valid-pass", "SKIP xml11-case"},
                    kSummary},
        ProgramCase{"EveryFailureListed",
                    "--expected-failures '" + kDataDir + "/all-failures.txt' " + kCatalog,
                    0,
                    {"\nXFAIL notwf-is-wellformed not-wf: no fatal error "
                     "reported (expected: "
                     "the document is well-formed)\n",
                     "\n9 of the failures are expected, 0 are not\n"},
                    {"\nFAIL ", "NOTE"},
                    kSummary},
        ProgramCase{"UnlistedFailureAndStaleEntry",
                    "--expected-failures '" + kDataDir + "/some-failures.txt' " + kCatalog,
                    1,
                    {"\nFAIL invalid-is-malformed invalid: fatal error: ",
                     "\nNOTE valid-pass is listed as an expected failure but "
                     "did not fail\n",
                     "\nNOTE not-in-catalog is listed as an expected failure but "
                     "is not in the catalog\n",
                     "\n8 of the failures are expected, 1 are not\n"},
                    {},
                    kSummary},
        ProgramCase{"VerboseListsEveryCase",
                    "--verbose " + kCatalog,
                    1,
                    {"\nPASS valid-pass valid\n", "\nSKIP xml11-case valid: XML 1.1 test\n",
                     "\nSKIP old-edition valid: not for the fifth edition"},
                    {},
                    kSummary},
        ProgramCase{"ListWithoutReasonIsRefused",
                    "--expected-failures '" + kDataDir + "/unreasoned-failures.txt' " + kCatalog,
                    2,
                    {"line 1: no reason given for valid-wrong-output"},
                    {"passed,"},
                    ""},
        ProgramCase{"MissingCatalog",
                    "'" + kDataDir + "/no-such-catalog.xml'",
                    2,
                    {"cannot read catalog"},
                    {"passed,"},
                    ""},
        ProgramCase{
            "InProcessWithoutTimeLimit",
            "--timeout 0 --expected-failures '" + kDataDir + "/all-failures.txt' " + kCatalog,
            0,
            {"\n9 of the failures are expected, 0 are not\n"},
            {"\nFAIL "},
            kSummary},
        ProgramCase{"BadTimeout", "--timeout soon " + kCatalog, 2, {"usage: xmlconf"}, {}, ""},
        ProgramCase{
            "ThroughTheLiaisonInMappingMode",
            "--through mapping --expected-failures '" + kDataDir + "/all-failures.txt' " + kCatalog,
            0,
            {"\n9 of the failures are expected, 0 are not\n"},
            {"\nFAIL "},
            kSummary},
        ProgramCase{"BadThrough", "--through lazily " + kCatalog, 2, {"usage: xmlconf"}, {}, ""},
        ProgramCase{"NoCatalogArgument", "", 2, {"usage: xmlconf"}, {}, ""}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

}  // namespace
