// The parser's security limits at their boundaries: for each limit, a
// document just under it parses and one just over it ends in one fatal
// error, so that moving a limit either way fails a case here.
//
// The limits: an entity reference in content is charged its replacement
// text plus 16 bytes (the first reference to an internal entity twice),
// text read from an external entity is charged as it is read, and the total may reach 16 MiB plus 4
// bytes per byte of the document read so far; references nest at most 40 levels of libxml2's count,
// which takes two for each reference in content; elements nest at most 1,000,000 deep.

#include <gtest/gtest.h>

#include <string>

#include "platform/brenic/SAXParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

constexpr std::size_t kFixedBudget = 16u * 1024u * 1024u;
constexpr std::size_t kBudgetPerDocumentByte = 4;
constexpr std::size_t kPerReference = 16;

// Parses with a SAX parser, which reads the replacement text again at every
// reference; gives the problems reported.
RecordingErrorHandler parseSax(const std::string& xml, TableResolver* resolver = nullptr) {
    RecordingErrorHandler errors;
    SAXParser parser;
    EventRecorder events;
    parser.setDocumentHandler(&events);
    parser.setErrorHandler(&errors);
    if (resolver != nullptr) {
        parser.setEntityResolver(resolver);
    }
    MemBufInputSource source = memory(xml, u"limit.xml");
    parser.parse(source);
    return errors;
}

// The most references of `charge` bytes each that the budget allows when
// the first one ends at document offset `firstEnd`, each takes
// `referenceBytes` of the document and `extra` more are charged: the
// largest k with
// (k + extra) * charge <= fixed + perByte * (firstEnd + (k - 1) * referenceBytes).
std::size_t mostReferences(std::size_t charge, std::size_t firstEnd, std::size_t referenceBytes,
                           std::size_t extra) {
    std::size_t k = 0;
    while ((k + 1 + extra) * charge <=
           kFixedBudget + kBudgetPerDocumentByte * (firstEnd + k * referenceBytes)) {
        ++k;
    }
    return k;
}

struct BudgetCase {
    const char* name;
    std::size_t padding;  // bytes of comment before the references
};

// An internal entity of 64 KiB less the per-reference charge, referenced
// just as often as the budget allows, and once more.
TEST(LimitBoundary, InternalEntityExpansionBudget) {
    const std::size_t charge = 64 * 1024;
    const std::string value(charge - kPerReference, 'v');
    const BudgetCase cases[] = {
        {"fixed part", 0},
        // A document as large again as a quarter of the fixed part doubles
        // the budget: the part proportional to the document.
        {"proportional part", kFixedBudget / kBudgetPerDocumentByte},
    };
    for (const BudgetCase& c : cases) {
        std::string head = "<!DOCTYPE r [<!ENTITY e '" + value + "'>]>";
        if (c.padding > 0) {
            head += "<!--" + std::string(c.padding, 'p') + "-->";
        }
        head += "<r>";
        const std::size_t allowed = mostReferences(charge, head.size() + 3, 3, 1);
        ASSERT_GT(allowed, 200u);
        for (const std::size_t count : {allowed, allowed + 1}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " references");
            std::string xml = head;
            for (std::size_t i = 0; i < count; ++i) {
                xml += "&e;";
            }
            xml += "</r>";
            const RecordingErrorHandler errors = parseSax(xml);
            if (count == allowed) {
                EXPECT_TRUE(errors.problems.empty()) << errors.problems[0].message;
            } else {
                ASSERT_EQ(errors.count("fatal"), 1u);
                EXPECT_NE(errors.problems[0].message.find("Entity expansion exceeds the limit"),
                          std::string::npos)
                    << errors.problems[0].message;
            }
        }
    }
}

// An external entity's text counts as it is read, though it is no part of
// the document entity's bytes.
TEST(LimitBoundary, ExternalEntityTextIsCharged) {
    const std::size_t charge = 64 * 1024;
    TableResolver resolver({{"x.ent", std::string(charge - kPerReference, 'x')}});
    const std::string head = "<!DOCTYPE r [<!ENTITY x SYSTEM 'x.ent'>]><r>";
    const std::size_t allowed = mostReferences(charge, head.size() + 3, 3, 0);
    for (const std::size_t count : {allowed, allowed + 1}) {
        SCOPED_TRACE(std::to_string(count) + " references");
        std::string xml = head;
        for (std::size_t i = 0; i < count; ++i) {
            xml += "&x;";
        }
        xml += "</r>";
        const RecordingErrorHandler errors = parseSax(xml, &resolver);
        if (count == allowed) {
            EXPECT_TRUE(errors.problems.empty()) << errors.problems[0].message;
        } else {
            ASSERT_EQ(errors.count("fatal"), 1u);
            EXPECT_NE(errors.problems[0].message.find("Entity expansion exceeds the limit"),
                      std::string::npos)
                << errors.problems[0].message;
        }
    }
}

// A chain of `depth` entities, each referring to the next: e1 holds &e2;,
// and so on, the last holds text.
std::string entityChain(int depth, bool inAttribute) {
    std::string xml = "<!DOCTYPE r [";
    for (int i = 1; i < depth; ++i) {
        xml += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i + 1) + ";'>";
    }
    xml += "<!ENTITY e" + std::to_string(depth) + " 'end'>]>";
    return xml + (inAttribute ? "<r a='&e1;'/>" : "<r>&e1;</r>");
}

std::string nestedElements(std::size_t depth) {
    std::string xml;
    xml.reserve(depth * 7);
    for (std::size_t i = 0; i < depth; ++i) {
        xml += "<a>";
    }
    for (std::size_t i = 0; i < depth; ++i) {
        xml += "</a>";
    }
    return xml;
}

struct NestingCase {
    const char* name;
    std::string xml;
    const char* fragment;  // of the fatal error; null when the document parses
};

TEST(LimitBoundary, NestingLimits) {
    const NestingCase cases[] = {
        {"references 21 deep in content", entityChain(21, false), nullptr},
        {"references 22 deep in content", entityChain(22, false), "nested deeper than 40 levels"},
        {"references 40 deep in an attribute", entityChain(40, true), nullptr},
        {"references 41 deep in an attribute", entityChain(41, true),
         "nested deeper than 40 levels"},
        {"elements 1,000,000 deep", nestedElements(1000000), nullptr},
        {"elements 1,000,001 deep", nestedElements(1000001), "Excessive depth in document"},
    };
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordingErrorHandler errors = parseSax(c.xml);
        if (c.fragment == nullptr) {
            EXPECT_TRUE(errors.problems.empty()) << errors.problems[0].message;
        } else {
            ASSERT_EQ(errors.count("fatal"), 1u);
            EXPECT_NE(errors.problems[0].message.find(c.fragment), std::string::npos)
                << errors.problems[0].message;
        }
    }
}

// When validating, libxml2 keeps an entity's content as a tree and the
// parser plays it back at every later reference. A reference inside that
// content followed by many siblings still gets its own content.
TEST(LimitBoundary, ReplayedContentKeepsANestedReferenceBeforeManySiblings) {
    std::string outer = "&inner;";
    for (int i = 0; i < 5000; ++i) {
        outer += "<y/>";
    }
    const std::string xml =
        "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT y EMPTY><!ELEMENT z EMPTY>"
        "<!ENTITY inner '<z/>'><!ENTITY outer '" +
        outer + "'>]><r>&outer;&outer;</r>";
    RecordingErrorHandler errors;
    SAXParser parser;
    parser.setDoValidation(true);
    EventRecorder events;
    parser.setDocumentHandler(&events);
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(xml, u"replay.xml");
    parser.parse(source);
    EXPECT_TRUE(errors.problems.empty()) << errors.problems[0].message;
    std::size_t z = 0;
    std::size_t y = 0;
    for (const std::string& event : events.events) {
        z += event == "start z" ? 1 : 0;
        y += event == "start y" ? 1 : 0;
    }
    EXPECT_EQ(y, 10000u);
    EXPECT_EQ(z, 2u) << "one <z/> for each reference to outer";
}

}  // namespace
