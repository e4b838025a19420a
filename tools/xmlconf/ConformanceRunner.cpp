/*
 * Parses one conformance case and turns what the parser reported into a verdict. run() first drops
 * the cases to skip, then lets parseFile() fill a ParseOutcome, either with the DOM parser
 * directly or by way of parseThroughLiaison(). The handler's counts, the canonical text and any
 * exception text land in that one struct, so the judging code is the same for each way of parsing.
 * For a valid case the checks go from fatal errors to errors and then to the byte comparison with
 * the OUTPUT file.
 */
#include "tools/xmlconf/ConformanceRunner.hpp"

#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "tools/xmlconf/CanonicalWriter.hpp"
#include "tools/xmlconf/NodeCanonicalWriter.hpp"
#include "tools/xmlconf/ParseProblems.hpp"

namespace {

// Filled in place by reference, so problems reported before an exception are still there when
// run() judges. The canonical text stays empty when the parse threw or gave no document.
struct ParseOutcome {
    ParseProblems problems;
    // The canonical form of the document, when the parse yielded one.
    std::string canonical;
    // Set when the parse ended in an exception that was not reported to the
    // error handler.
    std::string exception;
};

// Parses with the liaison's DOM parser, made with the same settings as the
// direct parse; the document lives as long as the liaison.
void parseThroughLiaison(const InputSource& source, const ConformanceTest& test, bool validate,
                         bool buildBridge, ParseOutcome& outcome) {
    BrenicParserLiaison liaison;
    liaison.setUseValidation(validate);
    liaison.setDoNamespaces(test.namespaces);
    liaison.setIncludeIgnorableWhitespace(true);
    liaison.setExitOnFirstFatalError(true);
    liaison.setExternalLoading(ExternalLoading::AllLocal);
    liaison.setBuildBridgeNodes(buildBridge);
    liaison.setErrorHandler(&outcome.problems);
    const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
    if (document != nullptr) {
        // The text is built before this function returns, because the liaison ends here and takes
        // the document with it; only the string outlives them.
        outcome.canonical = NodeCanonicalWriter::write(document);
    }
}

// Exceptions of the four kinds caught below become text in the outcome, so a case that throws one
// still ends in a verdict.
void parseFile(const ConformanceTest& test, bool validate, ConformanceRunner::Through through,
               ParseOutcome& outcome) {
    const std::u16string path = DOMString::fromUTF8(test.file).toU16String();
    LocalFileInputSource source(path.c_str());
    try {
        if (through != ConformanceRunner::DIRECT) {
            parseThroughLiaison(source, test, validate, through == ConformanceRunner::BUILD,
                                outcome);
            return;
        }
        DOMParser parser;
        parser.setDoValidation(validate);
        parser.setDoNamespaces(test.namespaces);
        parser.setIncludeIgnorableWhitespace(true);
        parser.setExitOnFirstFatalError(true);
        // The suite's cases read external entities of every kind from their
        // own files.
        parser.setExternalLoading(ExternalLoading::AllLocal);
        parser.setErrorHandler(&outcome.problems);
        parser.parse(source, false);
        outcome.canonical = CanonicalWriter::write(parser.getDocument());
    } catch (const SAXParseException& e) {
        outcome.exception = "exception: " + ParseProblems::describe(e);
    } catch (const DOM_DOMException& e) {
        outcome.exception = "DOM exception " + std::to_string(e.code);
    } catch (const OvrinDOMException& e) {
        outcome.exception = "node interface exception " + std::to_string(e.getExceptionCode());
    } catch (const std::exception& e) {
        outcome.exception = std::string("exception: ") + e.what();
    }
}

// Binary mode keeps the line ends as they are in the file, which a byte for byte comparison needs.
// An empty file gives true and no bytes; false means that it could not be opened.
bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Up to `count` bytes of `s` from `from`, with controls shown as escapes.
std::string excerpt(const std::string& s, std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < s.size() && i < from + count; ++i) {
        // Made unsigned first: where char is signed, a UTF-8 byte of 0x80 or more would be
        // negative and pass for a control. Such bytes are copied as they are. A tab, 0x09, has the
        // high digit 0 and the low digit 9 and comes out as \x09.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) +
                   std::string(1, "0123456789abcdef"[c & 15]);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Empty when equal, else where and how the canonical form differs.
std::string compareOutput(const std::string& expected, const std::string& actual) {
    if (expected == actual) {
        return std::string();
    }
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    // Up to 20 bytes of context stand before the difference: at 50 gives from 30, so bytes 30 to
    // 89 are shown, while at 7 starts from 0, as the unsigned subtraction would wrap. When one
    // form is a prefix of the other, at is the shorter length and that excerpt ends there.
    const std::size_t from = at < 20 ? 0 : at - 20;
    return "canonical form differs at byte " + std::to_string(at) + ": expected \"" +
           excerpt(expected, from, 60) + "\", got \"" + excerpt(actual, from, 60) + "\"";
}

ConformanceResult verdict(ConformanceResult::Verdict v, std::string reason = std::string()) {
    ConformanceResult result;
    result.verdict = v;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

ConformanceResult ConformanceRunner::run(const ConformanceTest& test) const {
    const std::string skip = test.skipReason();
    if (!skip.empty()) {
        return verdict(ConformanceResult::SKIPPED, skip);
    }
    ParseOutcome outcome;
    const ParseProblems& problems = outcome.problems;
    if (test.type == "not-wf") {
        parseFile(test, false, m_through, outcome);
        if (problems.fatalErrors() > 0 || !outcome.exception.empty()) {
            return verdict(ConformanceResult::PASSED);
        }
        return verdict(ConformanceResult::FAILED, "no fatal error reported");
    }
    // An unknown type is refused before anything is parsed; otherwise it would fall through to the
    // rules for valid cases at the end.
    if (test.type != "valid" && test.type != "invalid" && test.type != "error") {
        return verdict(ConformanceResult::FAILED, "unknown test type \"" + test.type + "\"");
    }
    parseFile(test, true, m_through, outcome);
    const bool wellFormed = problems.fatalErrors() == 0 && outcome.exception.empty();
    // The handler's message wins over the exception text when both exist.
    const std::string fatal =
        problems.fatalErrors() > 0 ? problems.firstFatalError() : outcome.exception;
    // Handled ahead of the well-formedness check, because a fatal error here is an outcome to
    // record and not a failure.
    if (test.type == "error") {
        if (!wellFormed) {
            return verdict(ConformanceResult::RECORDED, "fatal error: " + fatal);
        }
        if (problems.errors() > 0) {
            return verdict(ConformanceResult::RECORDED, "error: " + problems.firstError());
        }
        return verdict(ConformanceResult::RECORDED, "no error reported");
    }
    if (!wellFormed) {
        return verdict(ConformanceResult::FAILED, "fatal error: " + fatal);
    }
    if (test.type == "invalid") {
        if (problems.errors() == 0) {
            return verdict(ConformanceResult::FAILED, "no validity error reported");
        }
        return verdict(ConformanceResult::PASSED);
    }
    if (problems.errors() > 0) {
        return verdict(ConformanceResult::FAILED, "error: " + problems.firstError());
    }
    // A valid case without an OUTPUT file passes on the absence of errors alone.
    if (!test.outputFile.empty()) {
        std::string expected;
        if (!readFile(test.outputFile, expected)) {
            return verdict(ConformanceResult::FAILED, "cannot read " + test.outputFile);
        }
        const std::string difference = compareOutput(expected, outcome.canonical);
        if (!difference.empty()) {
            return verdict(ConformanceResult::FAILED, difference);
        }
    }
    return verdict(ConformanceResult::PASSED);
}
