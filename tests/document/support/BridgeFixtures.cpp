/*
 * Loads the XML documents for the bridge tests, either from a named file or from a string in
 * memory. Both routes end in one parse helper, which turns an exception into a test failure and a
 * null handle, so callers look at the handle instead of catching. The file route then edits
 * kinds.xml through the Brenic model, a step the string route does not have.
 */
#include "BridgeFixtures.hpp"

#include <gtest/gtest.h>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_EntityReference.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/DOM_Text.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/MemBufInputSource.hpp"

namespace bridge_test {

namespace {

// Each byte becomes one UTF-16 unit without decoding, so only ASCII text comes through right.
std::u16string widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

DOM_Document parse(const InputSource& source, bool expandReferences) {
    DOMParser parser;
    parser.setDoNamespaces(true);
    parser.setExpandEntityReferences(expandReferences);
    try {
        parser.parse(source, false);
    } catch (...) {
        ADD_FAILURE() << "the fixture does not parse";
        return DOM_Document();
    }
    return parser.getDocument();
}

// An ASSERT leaves just this void helper: unless there is exactly one "note" element, the test is
// marked failed and the document stays as parsed.
void addReferenceInAttributeValue(DOM_Document& document) {
    DOM_NodeList notes = document.getElementsByTagName(DOMString(u"note"));
    ASSERT_EQ(notes.getLength(), 1u);
    DOM_Element note(notes.item(0));
    DOM_Attr source = document.createAttribute(DOMString(u"source"));
    source.appendChild(document.createTextNode(DOMString(u"by ")));
    source.appendChild(document.createEntityReference(DOMString(u"company")));
    note.setAttributeNode(source);
}

}  // namespace

std::string BridgeFixture::label() const {
    std::string name(file);
    // Cuts at the first dot, so "plain.xml" gives "plain_kept"; without a dot, find returns npos
    // and the whole name stays.
    name = name.substr(0, name.find('.'));
    return name + (expandReferences ? "_expanded" : "_kept");
}

void PrintTo(const BridgeFixture& fixture, std::ostream* out) {
    *out << fixture.label();
}

std::vector<BridgeFixture> allBridgeFixtures() {
    std::vector<BridgeFixture> fixtures;
    for (const char* file : {"kinds.xml", "plain.xml"}) {
        for (const bool expand : {false, true}) {
            fixtures.push_back({file, expand});
        }
    }
    return fixtures;
}

DOM_Document loadBridgeFixture(const BridgeFixture& fixture) {
    const std::u16string path =
        widen(std::string(BRENIC_TEST_DATA_DIR) + "/bridge/" + fixture.file);
    LocalFileInputSource source(path.c_str());
    DOM_Document document = parse(source, fixture.expandReferences);
    if (!document.isNull() && std::string(fixture.file) == "kinds.xml") {
        addReferenceInAttributeValue(document);
    }
    return document;
}

DOM_Document parseBridgeDocument(const std::string& xml, bool expandReferences) {
    MemBufInputSource source(reinterpret_cast<const unsigned char*>(xml.data()), xml.size(),
                             u"bridge-test.xml");
    return parse(source, expandReferences);
}

}  // namespace bridge_test
