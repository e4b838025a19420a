// The DOM parser: the document it builds for each kind of markup and
// setting, its document type, and what a fatal error leaves behind.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_Notation.hpp"
#include "platform/brenic/DOM_Text.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// Markup is parsed under chosen settings, and the resulting tree is compared with a line of text
// written by dump() or names(). Settings carries the options to parseWith(), which applies them to
// a new parser and returns the document; by default only ignorable whitespace is switched on.
// Table rows fill its fields by position, so their order here matters: {false, false, true} drops
// that whitespace and validates. The document type tests instead share a fixture that parses one
// file before each test and keeps the parser, document and document type as members. The remaining
// tests parse their own markup.
struct Settings {
    bool namespaces = false;
    bool includeIgnorable = true;
    bool validate = false;
    bool expand = false;
};

// The options and the handler are set before parse(), since they govern how the tree is built. The
// caller owns the handler, which has to live through the call, and the document is used after the
// parser is gone.
DOM_Document parseWith(const std::string& xml, const Settings& s, RecordingErrorHandler& errors) {
    DOMParser parser;
    parser.setDoNamespaces(s.namespaces);
    parser.setIncludeIgnorableWhitespace(s.includeIgnorable);
    parser.setDoValidation(s.validate);
    parser.setExpandEntityReferences(s.expand);
    parser.setErrorHandler(&errors);
    MemBufInputSource source = memory(xml);
    parser.parse(source);
    return parser.getDocument();
}

struct ContentCase {
    const char* name;
    const char* xml;
    Settings settings;
    // The text dump() must give: a reference is its name with its content in braces, and '?'
    // follows an attribute that was defaulted and not written in the markup.
    const char* tree;
};

std::ostream& operator<<(std::ostream& os, const ContentCase& c) {
    return os << c.name;
}

class DomContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(DomContent, BuildsTheTreeTheMarkupDescribes) {
    const ContentCase& c = GetParam();
    RecordingErrorHandler errors;
    const DOM_Document document = parseWith(c.xml, c.settings, errors);
    // Each recorded problem becomes a failure of its own without ending the test, so the tree is
    // still compared and a mismatch appears beside the parser's message.
    for (const Problem& p : errors.problems) {
        ADD_FAILURE() << p.kind << ": " << p.message;
    }
    EXPECT_EQ(dump(document), c.tree);
}

// The model of a allows only b elements, so the line breaks and indents between them are
// ignorable. The model of b allows text, so the spaces around x are content and stay under either
// setting.
const char* const kSpaceDtd =
    "<!DOCTYPE a [<!ELEMENT a (b)*><!ELEMENT b (#PCDATA)>]>\n"
    "<a>\n  <b> x </b>\n  <b/>\n</a>";

// Some results take several steps. In ' 1\t2\r\n' the line end counts as one newline, then tab and
// newline each become a space, giving " 1 2 ". A NMTOKEN default is also trimmed, so ' n ' becomes
// "n". The entity value 'x&#38;#38;y' is stored as 'x&#38;y' and read again where it is used,
// giving "x&y". Whitespace is dropped only where a declared content model makes it ignorable, so
// mixed content and a document without a DTD keep it even with the setting off.
const ContentCase kContentCases[] = {
    {"TextCdataCommentPi",
     "<?top t?><a>x<![CDATA[<y>]]><!--c--><?p d?></a><!--after-->",
     {},
     "<?top t?><a>x[CDATA[<y>]]<!--c--><?p d?></a><!--after-->"},
    {"AdjacentTextIsOneNode", "<a>1&#50;&amp;3</a>", {}, "<a>12&3</a>"},
    {"AttributeValueNormalised", "<a v=' 1\t2\r\n'/>", {}, "<a v=\" 1 2 \"></a>"},
    {"DefaultedAttributeNotSpecified",
     "<!DOCTYPE a [<!ATTLIST a d CDATA 'dv' t NMTOKEN ' n '>]><a x='1'/>",
     {},
     "<a x=\"1\" d=\"dv\"? t=\"n\"?></a>"},
    {"DefaultedAttributeNotSpecifiedWithNamespaces",
     "<!DOCTYPE a [<!ATTLIST a d CDATA 'dv'>]><a x='1'/>",
     {true},
     "<a x=\"1\" d=\"dv\"?></a>"},
    {"EntityReferenceKeepsItsContent",
     "<!DOCTYPE a [<!ENTITY e 'x<b>y</b>'>]><a>&e;-&e;</a>",
     {},
     "<a>&e{x<b>y</b>}-&e{x<b>y</b>}</a>"},
    {"NestedEntityReferences",
     "<!DOCTYPE a [<!ENTITY i 'in'><!ENTITY o '[&i;]'>]><a>&o;&i;</a>",
     {},
     "<a>&o{[&i{in}]}&i{in}</a>"},
    {"EntityStartingWithAReference",
     "<!DOCTYPE a [<!ENTITY i 'in'><!ENTITY o '&i;&i;.'><!ENTITY p '&o;'>]><a>&p;&p;</a>",
     {},
     "<a>&p{&o{&i{in}&i{in}.}}&p{&o{&i{in}&i{in}.}}</a>"},
    {"EmptyEntity", "<!DOCTYPE a [<!ENTITY e ''>]><a>&e;</a>", {}, "<a>&e{}</a>"},
    {"ExpandedReferencesLeaveNoNodes",
     "<!DOCTYPE a [<!ENTITY i 'in'><!ENTITY o '[&i;]'>]><a>&o;</a>",
     {false, true, false, true},
     "<a>[in]</a>"},
    {"EntityInAttributeFlattened",
     "<!DOCTYPE a [<!ENTITY e 'x&#38;#38;y'>]><a v='&e;!'/>",
     {},
     "<a v=\"x&y!\"></a>"},
    {"IgnorableWhitespaceKept", kSpaceDtd, {}, "<a>\n  <b> x </b>\n  <b></b>\n</a>"},
    {"IgnorableWhitespaceDropped", kSpaceDtd, {false, false}, "<a><b> x </b><b></b></a>"},
    {"IgnorableWhitespaceDroppedWhileValidating",
     kSpaceDtd,
     {false, false, true},
     "<a><b> x </b><b></b></a>"},
    {"WhitespaceInMixedContentStays",
     "<!DOCTYPE a [<!ELEMENT a (#PCDATA|b)*>]><a> <b/> </a>",
     {false, false},
     "<a> <b></b> </a>"},
    {"WhitespaceWithoutDtdStays", "<a> <b/> </a>", {false, false}, "<a> <b></b> </a>"},
    {"ValidatingWithNamespaces",
     "<!DOCTYPE p:a [<!ELEMENT p:a (p:b)*><!ELEMENT p:b EMPTY>"
     "<!ATTLIST p:a xmlns:p CDATA #FIXED 'urn:p' d CDATA 'x'>]>"
     "<p:a xmlns:p='urn:p'>\n<p:b/><p:b/>\n</p:a>",
     {true, false, true},
     "<p:a xmlns:p=\"urn:p\" d=\"x\"?><p:b></p:b><p:b></p:b></p:a>"},
    {"ValidatingEntityReferencesRepeat",
     "<!DOCTYPE a [<!ELEMENT a (#PCDATA|b)*><!ELEMENT b EMPTY><!ENTITY e 'x<b/>'>]>"
     "<a>&e;&e;</a>",
     {false, true, true},
     "<a>&e{x<b></b>}&e{x<b></b>}</a>"},
};

INSTANTIATE_TEST_SUITE_P(Markup, DomContent, ::testing::ValuesIn(kContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Null and empty strings both give "-", so a field checked through this helper only has to be
// absent or empty.
std::string orNone(const DOMString& s) {
    return s.length() == 0 ? "-" : utf8(s);
}

// Document type fields, entities and notations, from a file with an
// internal subset and an external DTD that declares an external entity.
class DomDocumentType : public ::testing::Test {
protected:
    // This runs before each test, so every test has a freshly parsed document. A failed assertion
    // here keeps the test body from running, which is why the tests use document and doctype
    // without checking them again.
    void SetUp() override {
        parser.setErrorHandler(&errors);
        // The fixture's entity "ext" is a local file.
        parser.setExternalLoading(ExternalLoading::AllLocal);
        LocalFileInputSource source(utf16(fixture("doctype.xml")).c_str());
        parser.parse(source);
        document = parser.getDocument();
        ASSERT_FALSE(document.isNull());
        doctype = document.getDoctype();
        ASSERT_FALSE(doctype.isNull());
    }

    // Members are destroyed in reverse order, so declaring the handler before the parser keeps it
    // alive for as long as the parser that was given its address.
    RecordingErrorHandler errors;
    DOMParser parser;
    DOM_Document document;
    DOM_DocumentType doctype;
};

// The subset must come back character for character: line breaks, indents, quotes and the comment
// included, and the markup inside the entity value still unparsed. The system id stays relative,
// as the document writes it.
TEST_F(DomDocumentType, GivesNameIdsAndTheInternalSubsetAsWritten) {
    EXPECT_TRUE(errors.problems.empty());
    EXPECT_EQ(utf8(doctype.getName()), "r");
    EXPECT_EQ(utf8(doctype.getPublicId()), "-//Test//r");
    EXPECT_EQ(utf8(doctype.getSystemId()), "doctype.dtd");
    EXPECT_EQ(utf8(doctype.getInternalSubset()),
              "\n  <!NOTATION png PUBLIC \"-//Test//png\" \"viewer\">\n"
              "  <!ENTITY logo SYSTEM \"logo.png\" NDATA png>\n"
              "  <!ENTITY greeting \"Hello <b>world</b>\">\n"
              "  <!ENTITY unused \"never referenced\">\n"
              "  <!-- a comment in the subset -->\n");
}

TEST(DomInternalSubset, LongSubsetReadInPiecesIsKeptWhole) {
    // Much longer than what libxml2 keeps buffered while it reads a file.
    std::ifstream expectedFile(fixture("long-subset.txt"), std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    const std::string expected((std::istreambuf_iterator<char>(expectedFile)),
                               std::istreambuf_iterator<char>());
    // A file that could not be opened would give an empty string; the size check stops the test
    // there, and also makes sure the subset is long enough to matter.
    ASSERT_GT(expected.size(), 20000u);
    std::ifstream documentFile(fixture("long-subset.xml"), std::ios::binary);
    const std::string document((std::istreambuf_iterator<char>(documentFile)),
                               std::istreambuf_iterator<char>());
    LocalFileInputSource fromFile(utf16(fixture("long-subset.xml")).c_str());
    MemBufInputSource fromMemory = memory(document);
    // The casts give both pointers one type, which the braced list needs before the loop can run
    // over it.
    for (const InputSource* source : {static_cast<const InputSource*>(&fromFile),
                                      static_cast<const InputSource*>(&fromMemory)}) {
        SCOPED_TRACE(utf8(source->getSystemId()));
        RecordingErrorHandler errors;
        DOMParser parser;
        parser.setErrorHandler(&errors);
        parser.parse(*source);
        EXPECT_TRUE(errors.problems.empty());
        const DOM_DocumentType doctype = parser.getDocument().getDoctype();
        ASSERT_FALSE(doctype.isNull());
        // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of more than
        // 20000 characters each.
        EXPECT_TRUE(utf8(doctype.getInternalSubset()) == expected);
        EXPECT_EQ(doctype.getEntities().getLength(), 400u);
    }
}

TEST_F(DomDocumentType, ListsEntitiesOfBothSubsetsWithTheirFields) {
    struct Expected {
        const char* name;
        const char* publicId;
        const char* systemId;
        const char* notation;
        const char* content;
    };
    // The system ids are the relative ones from the declarations, not resolved against the file's
    // location. The unparsed entity logo is the one with a notation, and it has no content. The
    // content of ext comes from its own file, which the fixture's loading setting lets the parser
    // read.
    const Expected expected[] = {
        {"logo", "-", "logo.png", "png", ""},
        {"greeting", "-", "-", "-", "Hello <b>world</b>"},
        {"unused", "-", "-", "-", ""},
        {"ext", "-", "ext.ent", "-", "external <i>text</i>"},
    };
    const DOM_NamedNodeMap entities = doctype.getEntities();
    // The loop looks up only the names it expects, so the count is what catches an additional
    // entity. Lookup by name leaves the order of the map open.
    EXPECT_EQ(entities.getLength(), 4u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const DOM_Node node = entities.getNamedItem(DOMString::fromUTF8(e.name));
        ASSERT_FALSE(node.isNull());
        const DOM_Entity entity(node);
        EXPECT_EQ(orNone(entity.getPublicId()), e.publicId);
        EXPECT_EQ(orNone(entity.getSystemId()), e.systemId);
        EXPECT_EQ(orNone(entity.getNotationName()), e.notation);
        EXPECT_EQ(dump(entity), e.content);
    }
}

TEST_F(DomDocumentType, ListsNotations) {
    const DOM_NamedNodeMap notations = doctype.getNotations();
    // The count must be right before the first item is used, so a wrong number ends the test here.
    ASSERT_EQ(notations.getLength(), 1u);
    const DOM_Notation png(notations.item(0));
    EXPECT_EQ(utf8(png.getNodeName()), "png");
    EXPECT_EQ(utf8(png.getPublicId()), "-//Test//png");
    EXPECT_EQ(utf8(png.getSystemId()), "viewer");
}

// The internal subset declares neither ext nor any attribute, so the second reference and the
// defaulted version attribute both show that the external DTD was applied.
TEST_F(DomDocumentType, ReferencesCarryContentAndExternalDefaults) {
    EXPECT_EQ(dump(document.getDocumentElement()),
              "<r version=\"1\"?>&greeting{Hello <b>world</b>}&ext{external <i>text</i>}</r>");
}

TEST_F(DomDocumentType, EntityAndReferenceChildrenAreReadOnly) {
    const DOM_Node reference = document.getDocumentElement().getFirstChild();
    ASSERT_EQ(reference.getNodeType(), DOM_Node::ENTITY_REFERENCE_NODE);
    const DOM_Node entity = doctype.getEntities().getNamedItem(DOMString::fromUTF8("greeting"));
    // The targets are the reference, the text "Hello " below it, the same text below the entity,
    // and "world" inside the entity's b element, so the rule is checked at more than one depth and
    // on both copies.
    const DOM_Node targets[] = {reference, reference.getFirstChild(), entity.getFirstChild(),
                                entity.getLastChild().getFirstChild()};
    for (const DOM_Node& target : targets) {
        ASSERT_FALSE(target.isNull());
        SCOPED_TRACE(utf8(target.getNodeName()));
        // appendChild needs a node that is not const; the copy is another handle to the same node,
        // so the call still reaches the target.
        DOM_Node mutableTarget = target;
        // A try block is used because the exception's code matters as well as its type. Text nodes
        // cannot take children anyway, so the expected code also requires the read-only check to
        // come first.
        try {
            mutableTarget.appendChild(document.createTextNode(DOMString::fromUTF8("x")));
            ADD_FAILURE() << "appendChild changed a read-only node";
        } catch (const DOM_DOMException& e) {
            EXPECT_EQ(e.code, DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
        }
    }
}

// Names of every element and attribute, as "qname{uri}prefix|local".
std::string names(const DOM_Document& document) {
    std::string out;
    DOM_Node node = document.getDocumentElement();
    const DOM_Node root = node;
    // Elements and attributes go through the same description. An unset part adds nothing between
    // the marks: p:e in urn:p gives "p:e{urn:p}p|e ", and without namespaces it gives "p:e{}| ".
    auto describe = [&out](const DOM_Node& n) {
        out += utf8(n.getNodeName()) + "{" + utf8(n.getNamespaceURI()) + "}" + utf8(n.getPrefix()) +
               "|" + utf8(n.getLocalName()) + " ";
    };
    // The walk visits nodes in document order without recursion. With r holding p:e and f, it goes
    // from r down to p:e, across to f, then back up to r, where it ends.
    while (!node.isNull()) {
        if (node.getNodeType() == DOM_Node::ELEMENT_NODE) {
            describe(node);
            const DOM_NamedNodeMap attributes = node.getAttributes();
            for (unsigned int i = 0; i < attributes.getLength(); ++i) {
                describe(attributes.item(i));
            }
        }
        if (!node.getFirstChild().isNull()) {
            node = node.getFirstChild();
            continue;
        }
        // Climb from a finished subtree to the nearest node that has a next sibling. Stopping at
        // the root keeps the walk from going on to nodes that follow the document element.
        while (!node.isNull() && node != root && node.getNextSibling().isNull()) {
            node = node.getParentNode();
        }
        // Reaching the root again means that everything below it has been visited, so the node is
        // set to null and the outer loop ends.
        node = node.isNull() || node == root ? DOM_Node() : node.getNextSibling();
    }
    return out;
}

struct NamespaceCase {
    const char* name;
    bool namespaces;
    const char* names;
};

std::ostream& operator<<(std::ostream& os, const NamespaceCase& c) {
    return os << c.name;
}

class DomNamespaces : public ::testing::TestWithParam<NamespaceCase> {};

// The same markup is parsed in both rows, so the flag alone accounts for the difference in names.
TEST_P(DomNamespaces, SplitNamesOnlyWhenProcessingNamespaces) {
    RecordingErrorHandler errors;
    Settings settings;
    settings.namespaces = GetParam().namespaces;
    const DOM_Document document = parseWith(
        "<r xmlns='urn:d' xmlns:p='urn:p'><p:e p:a='1' b='2'/><f xmlns=''/></r>", settings, errors);
    EXPECT_TRUE(errors.problems.empty());
    EXPECT_EQ(names(document), GetParam().names);
}

// With namespaces on, the default namespace reaches r but not the unprefixed attribute b, and
// xmlns='' takes it away again for f. The declarations are in a namespace of their own, where
// xmlns:p has the prefix xmlns and plain xmlns has none. With them off, the local name is empty
// too and only the qualified name remains. Each entry ends with a space, including the last.
const NamespaceCase kNamespaceCases[] = {
    {"On", true,
     "r{urn:d}|r xmlns{http://www.w3.org/2000/xmlns/}|xmlns "
     "xmlns:p{http://www.w3.org/2000/xmlns/}xmlns|p p:e{urn:p}p|e p:a{urn:p}p|a b{}|b "
     "f{}|f xmlns{http://www.w3.org/2000/xmlns/}|xmlns "},
    {"Off", false, "r{}| xmlns{}| xmlns:p{}| p:e{}| p:a{}| b{}| f{}| xmlns{}| "},
};

INSTANTIATE_TEST_SUITE_P(Settings, DomNamespaces, ::testing::ValuesIn(kNamespaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both attributes are given in the markup, so the defaults come into play only on removal. They
// return in processed form: 'from &e;' as "from ent", and the NMTOKEN ' n ' trimmed to "n", each
// marked as not specified.
TEST(DomDefaults, RemovedDefaultedAttributeComesBackWithItsDeclaredValue) {
    for (const bool namespaces : {false, true}) {
        SCOPED_TRACE(namespaces ? "namespaces" : "plain names");
        RecordingErrorHandler errors;
        Settings settings;
        settings.namespaces = namespaces;
        const DOM_Document document = parseWith(
            "<!DOCTYPE a [<!ENTITY e 'ent'><!ATTLIST a d CDATA 'from &e;' t NMTOKEN ' n '>]>"
            "<a d='given' t='x'/>",
            settings, errors);
        EXPECT_TRUE(errors.problems.empty());
        DOM_Element root = document.getDocumentElement();
        root.removeAttribute(DOMString::fromUTF8("d"));
        root.removeAttribute(DOMString::fromUTF8("t"));
        EXPECT_EQ(dump(root), "<a d=\"from ent\"? t=\"n\"?></a>");
    }
}

// What makes an attribute an ID is its declared type, not its name: the same id='y' is found with
// the ATTLIST and not without it. A value that no element carries gives a null element.
TEST(DomIds, AttributesDeclaredAsIdFindTheirElements) {
    RecordingErrorHandler errors;
    const DOM_Document withDtd = parseWith(
        "<!DOCTYPE r [<!ATTLIST e id ID #IMPLIED>]><r><e id='x'/><e id='y'>t</e></r>", {}, errors);
    EXPECT_EQ(dump(withDtd.getElementById(DOMString::fromUTF8("y"))), "<e id=\"y\">t</e>");
    EXPECT_TRUE(withDtd.getElementById(DOMString::fromUTF8("z")).isNull());
    const DOM_Document withoutDtd = parseWith("<r><e id='y'/></r>", {}, errors);
    EXPECT_TRUE(withoutDtd.getElementById(DOMString::fromUTF8("y")).isNull());
}

}  // namespace
