// Parses of every kind one after another on one thread: each gives what the
// same parse gives on a thread that has parsed nothing before, whatever the
// thread parsed last (the parser keeps libxml2's context from one parse to
// the next).

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/brenic/DOMParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

struct ReuseCase {
    const char* name;
    std::string xml;
    bool namespaces;
    bool validate;
    bool recover;  // go on after a fatal error
};

// What a parse hands over: the tree and every report.
std::string outcome(const ReuseCase& c) {
    RecordingErrorHandler errors;
    DOMParser parser;
    parser.setDoNamespaces(c.namespaces);
    parser.setDoValidation(c.validate);
    parser.setExitOnFirstFatalError(!c.recover);
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(c.xml);
    parser.parse(source);
    std::string out = parser.getDocument().isNull() ? "<no document>" : dump(parser.getDocument());
    for (const Problem& p : errors.problems) {
        out += "|" + p.kind + " " + std::to_string(p.line) + ":" + std::to_string(p.column) + " " +
               p.message;
    }
    return out;
}

std::vector<ReuseCase> reuseCases() {
    const std::string defaults =
        "<!DOCTYPE a [<!ATTLIST a d CDATA 'dv' p:x CDATA 'px'>]>"
        "<a xmlns:p='urn:p' b='1' c='2' e='3' f='4' g='5' h='6' i='7' j='8' p:k='9'/>";
    std::string deep;
    for (int i = 0; i < 3000; ++i) {
        deep += "<e>";
    }
    for (int i = 0; i < 3000; ++i) {
        deep += "</e>";
    }
    return {
        {"NamespacesWithDefaults", defaults, true, false, false},
        {"PlainWithDefaults", defaults, false, false, false},
        {"Valid", "<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]><a><b/></a>", true, true,
         false},
        {"Invalid", "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a>text</a>", true, true, false},
        {"NotWellFormed", "<a><b></a>", true, false, false},
        {"Recovering", "<a>&undeclared;<b></a>", true, false, true},
        {"Deep", deep, true, false, false},
        {"Entities", "<!DOCTYPE a [<!ENTITY e 'x<b/>y'>]><a>&e;&e;</a>", false, false, false},
        {"Small", "<a xmlns='urn:d'>t</a>", true, false, false},
    };
}

TEST(ParserReuse, EachParseGivesWhatAFreshThreadGives) {
    const std::vector<ReuseCase> cases = reuseCases();
    // Each case alone on a thread of its own.
    std::vector<std::string> fresh(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::thread([&, i] { fresh[i] = outcome(cases[i]); }).join();
    }
    // Then all of them on this thread, forward, backward and each one twice.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        order.push_back(i);
    }
    for (std::size_t i = cases.size(); i-- > 0;) {
        order.push_back(i);
        order.push_back(i);
    }
    for (std::size_t i : order) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(outcome(cases[i]), fresh[i]);
    }
}

}  // namespace
