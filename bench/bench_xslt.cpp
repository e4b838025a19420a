// bench_xslt: the XSLTMark cases (../shared/xslt/xsltmark), our XSLT
// processor over the liaison against libxslt over libxml2's own tree.
//
// For each case and side, in a process of its own (see bench/ForkedSide.hpp):
// - ours: the stylesheet parsed by a build-mode BrenicParserLiaison and
//   compiled once (OvrinXSLTStylesheet::compile), the input parsed the same
//   way, and the result written by OvrinXSLTSerializer into memory;
// - libxslt: xsltParseStylesheetDoc once over xmlReadFile (with xsltproc's
//   parse options), xsltApplyStylesheet, xsltSaveResultToString.
// Each side keeps the quickest of --reps=N runs (default 3) after a warm-up
// (or the warm-up alone when it took over 5 s),
// of the transform with its serialization (the input parsed beforehand), and
// of the same end to end (parse + transform + serialize). Times are CPU
// times of the process.
//
// Each side's result is written to the scratch directory (a directory
// xslt-bench beside the program, where the generated dbN.xml inputs are kept
// too) and compared after the corpus's normalisation, as the test suite
// compares (tests/xslt/support/ResultNormaliser): xml results parsed and
// compared by expanded names (attribute order and the placement of
// namespace declarations do not count); html and text results with blanks
// at line ends and a final newline ignored. A case our processor cannot run
// or whose result differs is printed as failed with the reason, and gets no
// ratio; one whose result matches the corpus's expected output (NAME.out)
// where this libxslt's does not is timed all the same, with a note.
//
// Lines, ours over libxslt: "ratio xslt-NAME xsltmark X" (transform),
// "ratio xslt-geomean xsltmark X" and "ratio xslt-e2e-geomean xsltmark X"
// (geometric means over the cases that passed), and "ratio xslt-rss 50mb X":
// the peak resident memory of the identity case over a generated 50 MB
// input, end to end (our result streamed to a file), each side in a fresh
// process; it too needs equal results.
//
// Exit status: 0 when every case passed but those that
// tests/xslt/xsltmark-known-failures.txt lists (printed as failed all the
// same, with both reasons); 1 when any other failed (each named on
// standard error) or a measurement could not be made.

#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include "bench/ForkedSide.hpp"
#include "interface/OvrinDocument.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "tests/xslt/support/ResultNormaliser.hpp"
#include "tests/xslt/support/XSLTMarkCorpus.hpp"
#include "tools/brenic-liaison/ToolParserLiaison.hpp"
#include "tools/brenic-liaison/ToolXSLTLoader.hpp"
#include "xslt/OvrinXSLTException.hpp"
#include "xslt/OvrinXSLTSerializer.hpp"
#include "xslt/OvrinXSLTStylesheet.hpp"

namespace {

// A side that runs longer than this is stopped and its case failed.
constexpr unsigned kBoundSeconds = 300;
// dbN.xml with this N is about 50 MB.
constexpr int kLargeRows = 250000;

// What a side's process hands back, beside the result it writes.
enum Figure { kOk, kTransform, kEndToEnd, kMethod, kPeakKB, kFigureCount };
enum Method { kXML, kHTML, kText };

using Case = xslt_test::XSLTMarkCase;

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A first run that takes longer than this is the figure itself: such a
// case has done enough work that repeating it tells nothing more.
constexpr double kLongRunSeconds = 5.0;

template <typename Function>
double quickestOf(int reps, Function&& function) {
    const auto timed = [&] {
        const double start = cpuSeconds();
        function();
        return cpuSeconds() - start;
    };
    const double first = timed();
    if (first > kLongRunSeconds) {
        return first;
    }
    double best = 0.0;
    for (int i = 0; i < reps; ++i) {
        const double seconds = timed();
        best = i == 0 || seconds < best ? seconds : best;
    }
    return best;
}

// Our side: returns the figures and writes the result (or the error) to
// `resultPath`.
std::vector<double> runOurs(const Case& c, int reps, const std::string& resultPath, bool peakOnly) {
    std::vector<double> figures(kFigureCount, 0.0);
    ToolParserLiaison liaison;
    liaison.setBuildBridgeNodes(true);
    ToolXSLTLoader loader(liaison);
    try {
        const OvrinDocument* sheetDocument = loader.loadPath(c.stylesheet);
        if (sheetDocument == nullptr) {
            throw std::runtime_error("the stylesheet does not parse");
        }
        const OvrinXSLTStylesheet sheet = OvrinXSLTStylesheet::compile(
            *sheetDocument, OvrinDOMString::fromUTF8(ToolXSLTLoader::fileURI(c.stylesheet)),
            loader);
        const std::u16string inputUnits = OvrinDOMString::fromUTF8(c.input).c_str();
        const auto parseInput = [&] {
            LocalFileInputSource source(inputUnits.c_str());
            return liaison.parseXMLStream(source, OvrinDOMString());
        };
        std::string method;
        const auto transform = [&](const OvrinDocument& input, std::ostream& out) {
            OvrinXSLTSerializer serializer(out, sheet.getOutputProperties());
            sheet.transform(input, serializer, OvrinXSLTParameters(), loader);
            method = serializer.getMethod();
        };
        if (peakOnly) {
            std::ofstream out(resultPath, std::ios::binary);
            OvrinDocument* input = parseInput();
            transform(*input, out);
            figures[kPeakKB] = peakKilobytes();
            figures[kOk] = 1;
            return figures;
        }
        OvrinDocument* input = parseInput();
        std::ostringstream first;
        transform(*input, first);
        writeFile(resultPath, first.str());
        figures[kMethod] = method == "html" ? kHTML : method == "text" ? kText : kXML;
        figures[kTransform] = quickestOf(reps, [&] {
            std::ostringstream out;
            transform(*input, out);
        });
        liaison.destroyDocument(input);
        figures[kEndToEnd] = quickestOf(reps, [&] {
            OvrinDocument* again = parseInput();
            std::ostringstream out;
            transform(*again, out);
            liaison.destroyDocument(again);
        });
        figures[kOk] = 1;
    } catch (const OvrinXSLTException& e) {
        writeFile(resultPath + ".error",
                  std::string(OvrinXSLTException::kindName(e.getKind())) + ": " + e.getMessage());
    } catch (const std::exception& e) {
        writeFile(resultPath + ".error", e.what());
    }
    return figures;
}

const int kParseOptions = XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_NOCDATA;

std::vector<double> runLibxslt(const Case& c, int reps, const std::string& resultPath,
                               bool peakOnly) {
    std::vector<double> figures(kFigureCount, 0.0);
    xmlDocPtr sheetDocument = xmlReadFile(c.stylesheet.c_str(), nullptr, kParseOptions);
    xsltStylesheetPtr sheet = sheetDocument ? xsltParseStylesheetDoc(sheetDocument) : nullptr;
    if (sheet == nullptr) {
        writeFile(resultPath + ".error", "libxslt does not compile the stylesheet");
        return figures;
    }
    int method = kXML;
    const auto transform = [&](xmlDocPtr input, std::string* result) {
        xmlDocPtr output = xsltApplyStylesheet(sheet, input, nullptr);
        xmlChar* bytes = nullptr;
        int length = 0;
        if (output != nullptr) {
            xsltSaveResultToString(&bytes, &length, output, sheet);
            const char* name = reinterpret_cast<const char*>(sheet->method);
            method = name != nullptr                          ? (std::string(name) == "html"   ? kHTML
                                                                 : std::string(name) == "text" ? kText
                                                                                               : kXML)
                     : output->type == XML_HTML_DOCUMENT_NODE ? kHTML
                                                              : kXML;
            xmlFreeDoc(output);
        }
        if (result != nullptr && bytes != nullptr) {
            result->assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
        }
        xmlFree(bytes);
    };
    xmlDocPtr input = xmlReadFile(c.input.c_str(), nullptr, kParseOptions);
    std::string first;
    transform(input, &first);
    writeFile(resultPath, first);
    if (peakOnly) {
        figures[kPeakKB] = peakKilobytes();
    } else {
        figures[kMethod] = method;
        figures[kTransform] = quickestOf(reps, [&] { transform(input, nullptr); });
        figures[kEndToEnd] = quickestOf(reps, [&] {
            xmlDocPtr again = xmlReadFile(c.input.c_str(), nullptr, kParseOptions);
            transform(again, nullptr);
            xmlFreeDoc(again);
        });
    }
    xmlFreeDoc(input);
    xsltFreeStylesheet(sheet);
    figures[kOk] = 1;
    return figures;
}

const char* methodName(double method) {
    return method == kHTML ? "html" : method == kText ? "text" : "xml";
}

double geometricMean(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double value : values) {
        sum += std::log(value);
    }
    return values.empty() ? 0.0 : std::exp(sum / static_cast<double>(values.size()));
}

// Runs one side in a child that ends after the bound; the figures, or
// empty when the child did not finish.
std::vector<double> runSide(const std::function<std::vector<double>()>& side) {
    forkedside::ChildOutcome outcome = forkedside::runChild([&side] {
        alarm(kBoundSeconds);
        forkedside::keepHeapWarm();
        return side();
    });
    if (!outcome.complete || !outcome.exited || outcome.status != 0) {
        return {};
    }
    return outcome.figures;
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 3;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.compare(0, 7, "--reps=") == 0) {
            reps = std::max(1, std::atoi(arg.c_str() + 7));
        } else if (arg.compare(0, 7, "--case=") == 0) {
            only = arg.substr(7);
        } else {
            std::fprintf(stderr, "usage: bench_xslt [--reps=N] [--case=NAME]\n");
            return 2;
        }
    }
    std::string scratch = argv[0];
    scratch = scratch.substr(0, scratch.rfind('/') + 1) + "xslt-bench";
    std::system(("mkdir -p '" + scratch + "'").c_str());

    std::vector<double> transformRatios;
    std::vector<double> endToEndRatios;
    std::map<std::string, std::string> failures;
    const std::map<std::string, std::string> known = xslt_test::xsltMarkKnownFailures();
    std::vector<std::string> knownFailed;
    const std::vector<Case> cases = xslt_test::xsltMarkCases(scratch, only);
    for (const Case& c : cases) {
        const std::string oursPath = scratch + "/" + c.name + ".ours";
        const std::string theirsPath = scratch + "/" + c.name + ".libxslt";
        std::remove((oursPath + ".error").c_str());
        const std::vector<double> theirs =
            runSide([&] { return runLibxslt(c, reps, theirsPath, false); });
        const std::vector<double> ours = runSide([&] { return runOurs(c, reps, oursPath, false); });
        std::string reason;
        if (theirs.empty() || theirs[kOk] == 0) {
            reason = "libxslt did not run it";
        } else if (ours.empty()) {
            reason = "our process crashed or ran past the bound";
        } else if (ours[kOk] == 0) {
            reason = readFile(oursPath + ".error");
        } else {
            const std::string method = methodName(theirs[kMethod]);
            const std::string oursText = readFile(oursPath);
            const std::string theirsText = readFile(theirsPath);
            const std::string expected = readFile(c.expected);
            if (!xslt_test::sameResult(oursText, theirsText, method)) {
                if (xslt_test::sameResult(oursText, expected, method) &&
                    !xslt_test::sameResult(theirsText, expected, method)) {
                    // This libxslt's result is not the corpus's own: ours is.
                    std::printf(
                        "note xslt-%s: this libxslt's result differs from %s.out, ours "
                        "matches it (%s)\n",
                        c.name.c_str(), c.name.c_str(), theirsPath.c_str());
                } else {
                    reason = "the results differ (" + oursPath + " and " + theirsPath + ")";
                }
            }
        }
        if (!reason.empty()) {
            const auto listed = known.find(c.name);
            if (listed != known.end()) {
                knownFailed.push_back(c.name);
                std::printf("failed xslt-%s: %s (a known failure: %s)\n", c.name.c_str(),
                            reason.c_str(), listed->second.c_str());
            } else {
                failures[c.name] = reason;
                std::printf("failed xslt-%s: %s\n", c.name.c_str(), reason.c_str());
            }
            std::fflush(stdout);
            continue;
        }
        const double ratio = ours[kTransform] / theirs[kTransform];
        transformRatios.push_back(ratio);
        endToEndRatios.push_back(ours[kEndToEnd] / theirs[kEndToEnd]);
        std::printf("ratio xslt-%s xsltmark %.4f\n", c.name.c_str(), ratio);
        std::fflush(stdout);
    }
    if (!transformRatios.empty()) {
        std::printf("ratio xslt-geomean xsltmark %.4f\n", geometricMean(transformRatios));
        std::printf("ratio xslt-e2e-geomean xsltmark %.4f\n", geometricMean(endToEndRatios));
    }
    std::printf("note xslt: %zu of %zu cases passed, %zu known failures failed\n",
                transformRatios.size(), cases.size(), knownFailed.size());

    if (only.empty() || only == "identity") {
        const std::string directory = xslt_test::xsltMarkDirectory();
        const Case large{
            "identity-50mb", directory + "/identity.xsl",
            xslt_test::xsltMarkInput("db" + std::to_string(kLargeRows) + ".xml", scratch),
            directory + "/identity.out"};
        const std::vector<double> theirs =
            runSide([&] { return runLibxslt(large, 1, scratch + "/large.libxslt", true); });
        const std::vector<double> ours =
            runSide([&] { return runOurs(large, 1, scratch + "/large.ours", true); });
        if (theirs.empty() || ours.empty() || ours[kOk] == 0 || theirs[kOk] == 0) {
            failures["rss"] = "a side could not transform the 50 MB input";
        } else if (!xslt_test::sameResult(readFile(scratch + "/large.ours"),
                                          readFile(scratch + "/large.libxslt"), "xml")) {
            failures["rss"] = "the results of the 50 MB input differ";
        }
        if (failures.count("rss") != 0) {
            std::printf("failed xslt-rss: %s\n", failures["rss"].c_str());
        } else {
            std::printf("ratio xslt-rss 50mb %.4f\n", ours[kPeakKB] / theirs[kPeakKB]);
        }
    }
    std::fflush(stdout);
    if (!failures.empty()) {
        std::fprintf(stderr, "bench_xslt: %zu failed:", failures.size());
        for (const auto& [name, reason] : failures) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fprintf(stderr, "\n");
        return 1;
    }
    return 0;
}
