/*
 * Checks that the bridge's hasFeature gives the answer Brenic gives for the same strings cut at
 * their first zero unit, and that both creation calls are refused. The first test runs a table of
 * cases twice over, against a fixed expectation and against a direct Brenic call. The second
 * reaches the bridge through the Ovrin interface and expects a thrown exception for any argument
 * set in its list, good or bad.
 */
#include "document/BrenicDOMImplementationBridge.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridges/BrenicDOMException.hpp"
#include "platform/brenic/DOM_DOMImplementation.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "tests/document/support/FakeDocumentType.hpp"

namespace {

// Passes the length explicitly, so zero units inside the string reach the Ovrin string; a pointer
// alone would not say how far to read past them.
OvrinDOMString ovrin(const std::u16string& units) {
    return OvrinDOMString(units.data(), static_cast<OvrinDOMString::size_type>(units.size()));
}

struct FeatureCase {
    std::u16string feature;
    std::u16string version;
    bool expected;
};

TEST(BrenicDOMImplementationBridgeTest, HasFeatureAsksBrenicUpToTheFirstZero) {
    DOM_DOMImplementation& brenic = DOM_DOMImplementation::getImplementation();
    BrenicDOMImplementationBridge bridge(brenic);
    // The explicit lengths count the zero: "XML", a zero and "junk" are 8 units. The literal
    // holding a zero before "1.0" is written in two pieces because "\01" in one piece would be
    // read as a single octal escape.
    const std::vector<FeatureCase> cases = {
        {u"XML", u"1.0", true},
        {u"Core", u"2.0", true},
        {u"xml", u"", true},
        {u"XML", u"3.0", false},
        {u"HTML", u"1.0", false},
        {u"", u"", false},
        // Each string ends at its first zero unit.
        {std::u16string(u"XML\0junk", 8), u"1.0", true},
        {u"Core", std::u16string(u"2.0\0x", 5), true},
        {u"XML",
         std::u16string(u"\0"
                        u"1.0",
                        4),
         true},                                        // the version is empty
        {std::u16string(u"X\0ML", 4), u"1.0", false},  // the feature is "X"
    };
    for (const FeatureCase& c : cases) {
        SCOPED_TRACE(ovrin(c.feature).toUTF8() + " / " + ovrin(c.version).toUTF8());
        const bool answer = bridge.hasFeature(ovrin(c.feature), ovrin(c.version));
        EXPECT_EQ(answer, c.expected);
        // The Brenic answer for the cut strings is the bridge's answer.
        const std::u16string cutFeature(c.feature.c_str());
        // Building from c_str() stops at the first zero, so the 5 units of "2.0", zero, "x" become
        // "2.0".
        const std::u16string cutVersion(c.version.c_str());
        EXPECT_EQ(answer,
                  brenic.hasFeature(DOMString(cutFeature.c_str()), DOMString(cutVersion.c_str())));
    }
}

TEST(BrenicDOMImplementationBridgeTest, CreationAlwaysFailsWithNoModificationAllowed) {
    DOM_Document doc = DOM_Document::createDocument();
    BrenicDOMImplementationBridge bridge(doc.getImplementation());
    OvrinDOMImplementation& implementation = bridge;
    FakeDocumentType doctype;
    const std::vector<std::vector<OvrinDOMString>> argumentSets = {
        {OvrinDOMString(), OvrinDOMString(), OvrinDOMString()},
        {OvrinDOMString("urn:x"), OvrinDOMString("x:root"), OvrinDOMString("sys")},
        {OvrinDOMString("not a name"), OvrinDOMString("1"), OvrinDOMString()},
    };
    for (const std::vector<OvrinDOMString>& args : argumentSets) {
        SCOPED_TRACE(args[1].toUTF8());
        try {
            implementation.createDocumentType(args[0], args[1], args[2]);
            ADD_FAILURE() << "createDocumentType returned";
        } catch (const BrenicDOMException& e) {
            EXPECT_EQ(e.getExceptionCode(), OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
        }
        // Catching by the interface type shows that a caller who knows only OvrinDOMException can
        // handle the refusal; the cast then confirms the concrete class.
        try {
            implementation.createDocument(args[0], args[1], doctype);
            ADD_FAILURE() << "createDocument returned";
        } catch (const OvrinDOMException& e) {
            EXPECT_EQ(e.getExceptionCode(), OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
            EXPECT_NE(dynamic_cast<const BrenicDOMException*>(&e), nullptr);
        }
    }
    // The document type is never looked at.
    EXPECT_EQ(doctype.calls, 0);
}

}  // namespace
