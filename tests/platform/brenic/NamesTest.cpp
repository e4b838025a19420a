// Names: INVALID_CHARACTER_ERR and NAMESPACE_ERR from the factories and
// setPrefix, and what names and namespace parts a node reports.

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_DOMImplementation.hpp"
#include "platform/brenic/DOM_Document.hpp"

#include "support/DomTestSupport.hpp"

#include <gtest/gtest.h>

using domtest::codeOf;
using domtest::str;

namespace {

// The one namespace the tables let go with the xml prefix; "xml:lang" or a prefix set to "xml"
// under "urn:a" is expected to fail with NAMESPACE_ERR.
const char16_t* const kXml = u"http://www.w3.org/XML/1998/namespace";
// Needed by attributes whose prefix or whole name is xmlns. Elements are held to no such rule in
// these tables.
const char16_t* const kXmlns = u"http://www.w3.org/2000/xmlns/";

// Also used for document type names further down. A code of 0 means that the call must throw
// nothing; other values are DOM_DOMException codes.
struct NameCase {
    const char* label;
    const char16_t* name;
    int code;
};

// The factories without a namespace argument check only that the whole string is an XML name, so
// "a:b" passes here with its colon unexamined. U+10000 is a surrogate pair in UTF-16 and passes as
// one character, while the lone 0xD800 after "a" must be refused.
TEST(LevelOneNames, MustBeXmlNames) {
    const NameCase cases[] = {
        {"simple", u"a", 0},
        {"with colon", u"a:b", 0},
        {"underscore start", u"_x.y-z", 0},
        {"non-ASCII", u"\u00E9l\u00E9ment", 0},
        {"supplementary", u"\U00010000x", 0},
        {"empty", u"", DOM_DOMException::INVALID_CHARACTER_ERR},
        {"digit start", u"1a", DOM_DOMException::INVALID_CHARACTER_ERR},
        {"space", u"a b", DOM_DOMException::INVALID_CHARACTER_ERR},
        {"dash start", u"-a", DOM_DOMException::INVALID_CHARACTER_ERR},
        {"lone surrogate", u"a\xD800", DOM_DOMException::INVALID_CHARACTER_ERR},
        {"angle", u"a<", DOM_DOMException::INVALID_CHARACTER_ERR},
    };
    DOM_Document doc = DOM_Document::createDocument();
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(codeOf([&] { doc.createElement(c.name); }), c.code);
        EXPECT_EQ(codeOf([&] { doc.createAttribute(c.name); }), c.code);
        EXPECT_EQ(codeOf([&] { doc.createEntityReference(c.name); }), c.code);
        // The data is the same valid "d" in each row, so the expected code depends on the target
        // alone.
        EXPECT_EQ(codeOf([&] { doc.createProcessingInstruction(c.name, u"d"); }), c.code);
    }
    // A factory gives a node its owner document but no parent, so even the accepted names leave
    // the document childless.
    EXPECT_FALSE(doc.hasChildNodes());
}

// Elements and attributes have separate codes because the xmlns rules bind attributes only:
// "xmlns:p" in "urn:a" is 0 for an element and NAMESPACE_ERR for an attribute.
struct QNameCase {
    const char* label;
    const char16_t* ns;  // null: no namespace
    const char16_t* qname;
    int elementCode;
    int attributeCode;
};

TEST(QualifiedNames, FactoriesCheckFormAndNamespace) {
    // Two checks with different codes meet here. "p a" is no XML name at all, so it gives
    // INVALID_CHARACTER_ERR. "p:1a" is one, since a digit may follow the first character, and
    // fails only once it is split at the colon and "1a" has to stand as a local name:
    // NAMESPACE_ERR.
    const QNameCase cases[] = {
        {"plain with namespace", u"urn:a", u"a", 0, 0},
        {"plain without namespace", nullptr, u"a", 0, 0},
        {"prefixed", u"urn:a", u"p:a", 0, 0},
        {"prefix without namespace", nullptr, u"p:a", DOM_DOMException::NAMESPACE_ERR,
         DOM_DOMException::NAMESPACE_ERR},
        {"prefix with empty namespace", u"", u"p:a", DOM_DOMException::NAMESPACE_ERR,
         DOM_DOMException::NAMESPACE_ERR},
        {"empty prefix", u"urn:a", u":a", DOM_DOMException::NAMESPACE_ERR,
         DOM_DOMException::NAMESPACE_ERR},
        {"empty local", u"urn:a", u"p:", DOM_DOMException::NAMESPACE_ERR,
         DOM_DOMException::NAMESPACE_ERR},
        {"two colons", u"urn:a", u"p:q:a", DOM_DOMException::NAMESPACE_ERR,
         DOM_DOMException::NAMESPACE_ERR},
        {"local starts with digit", u"urn:a", u"p:1a", DOM_DOMException::NAMESPACE_ERR,
         DOM_DOMException::NAMESPACE_ERR},
        {"not a name", u"urn:a", u"p a", DOM_DOMException::INVALID_CHARACTER_ERR,
         DOM_DOMException::INVALID_CHARACTER_ERR},
        {"xml prefix, xml namespace", kXml, u"xml:lang", 0, 0},
        {"xml prefix, other namespace", u"urn:a", u"xml:lang", DOM_DOMException::NAMESPACE_ERR,
         DOM_DOMException::NAMESPACE_ERR},
        {"xmlns prefix, xmlns namespace", kXmlns, u"xmlns:p", 0, 0},
        {"xmlns prefix, other namespace", u"urn:a", u"xmlns:p", 0, DOM_DOMException::NAMESPACE_ERR},
        {"xmlns name, other namespace", u"urn:a", u"xmlns", 0, DOM_DOMException::NAMESPACE_ERR},
        {"xmlns name, no namespace", nullptr, u"xmlns", 0, DOM_DOMException::NAMESPACE_ERR},
        {"xmlns name, xmlns namespace", kXmlns, u"xmlns", 0, 0},
    };
    DOM_Document doc = DOM_Document::createDocument();
    for (const QNameCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A null pointer makes a null string and u"" an empty one. The rows need both forms,
        // because a prefix must be refused with either.
        DOMString ns(c.ns);
        EXPECT_EQ(codeOf([&] { doc.createElementNS(ns, c.qname); }), c.elementCode);
        EXPECT_EQ(codeOf([&] { doc.createAttributeNS(ns, c.qname); }), c.attributeCode);
    }
}

TEST(QualifiedNames, NodesReportTheirParts) {
    DOM_Document doc = DOM_Document::createDocument();
    // The handle in each row keeps its node usable although the node is never put into the tree.
    // "<null>" is how str() shows a null string, which keeps it distinct from an empty one.
    struct Case {
        DOM_Node node;
        const char* name;
        const char* ns;
        const char* prefix;
        const char* local;
    };
    // An empty namespace URI is stored as none, so the u"" row reads back "<null>". Nodes from
    // createElement and createAttribute have no local name either: "p:e" made that way keeps its
    // colon in the name but reports neither prefix "p" nor local "e".
    const Case cases[] = {
        {doc.createElementNS(u"urn:a", u"p:e"), "p:e", "urn:a", "p", "e"},
        {doc.createElementNS(u"urn:a", u"e"), "e", "urn:a", "<null>", "e"},
        {doc.createElementNS(DOMString(), u"e"), "e", "<null>", "<null>", "e"},
        {doc.createElementNS(u"", u"e"), "e", "<null>", "<null>", "e"},
        {doc.createElement(u"p:e"), "p:e", "<null>", "<null>", "<null>"},
        {doc.createAttributeNS(u"urn:a", u"p:a"), "p:a", "urn:a", "p", "a"},
        {doc.createAttribute(u"a"), "a", "<null>", "<null>", "<null>"},
        {doc.createTextNode(u"t"), "#text", "<null>", "<null>", "<null>"},
        {doc.createComment(u"c"), "#comment", "<null>", "<null>", "<null>"},
        {doc.createCDATASection(u"c"), "#cdata-section", "<null>", "<null>", "<null>"},
        {doc.createDocumentFragment(), "#document-fragment", "<null>", "<null>", "<null>"},
        {doc, "#document", "<null>", "<null>", "<null>"},
        {doc.createProcessingInstruction(u"pi", u"d"), "pi", "<null>", "<null>", "<null>"},
        {doc.createEntityReference(u"ent"), "ent", "<null>", "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(str(c.node.getNodeName()), c.name);
        EXPECT_EQ(str(c.node.getNamespaceURI()), c.ns);
        EXPECT_EQ(str(c.node.getPrefix()), c.prefix);
        EXPECT_EQ(str(c.node.getLocalName()), c.local);
    }
}

struct PrefixCase {
    const char* label;
    bool attribute;
    const char16_t* ns;
    const char16_t* qname;
    const char16_t* prefix;  // null: remove the prefix
    int code;
    // For a refused prefix this is the original qname, which shows that a failed setPrefix changes
    // nothing.
    const char* nameAfter;
};

TEST(SetPrefix, FollowsTheNamespaceRules) {
    // As with the factories, "1q" fails as a name, while "q:r" is a name but cannot be a prefix
    // because of its colon. The last row is refused although its namespace is the xmlns one: an
    // attribute called exactly "xmlns" may not take any prefix.
    const PrefixCase cases[] = {
        {"change", false, u"urn:a", u"p:e", u"q", 0, "q:e"},
        {"add", false, u"urn:a", u"e", u"q", 0, "q:e"},
        {"remove", false, u"urn:a", u"p:e", nullptr, 0, "e"},
        {"empty removes", true, u"urn:a", u"p:a", u"", 0, "a"},
        {"not a name", false, u"urn:a", u"p:e", u"1q", DOM_DOMException::INVALID_CHARACTER_ERR,
         "p:e"},
        {"malformed", false, u"urn:a", u"p:e", u"q:r", DOM_DOMException::NAMESPACE_ERR, "p:e"},
        {"no namespace", false, nullptr, u"e", u"q", DOM_DOMException::NAMESPACE_ERR, "e"},
        {"xml with other namespace", false, u"urn:a", u"p:e", u"xml",
         DOM_DOMException::NAMESPACE_ERR, "p:e"},
        {"xml with xml namespace", false, kXml, u"p:e", u"xml", 0, "xml:e"},
        {"xmlns on attribute", true, u"urn:a", u"p:a", u"xmlns", DOM_DOMException::NAMESPACE_ERR,
         "p:a"},
        {"attribute named xmlns", true, kXmlns, u"xmlns", u"q", DOM_DOMException::NAMESPACE_ERR,
         "xmlns"},
    };
    DOM_Document doc = DOM_Document::createDocument();
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Both branches are converted to DOM_Node so that the conditional has one type; setPrefix
        // is then called through the base handle for either kind.
        DOM_Node n = c.attribute ? DOM_Node(doc.createAttributeNS(DOMString(c.ns), c.qname))
                                 : DOM_Node(doc.createElementNS(DOMString(c.ns), c.qname));
        EXPECT_EQ(codeOf([&] { n.setPrefix(DOMString(c.prefix)); }), c.code);
        EXPECT_EQ(str(n.getNodeName()), c.nameAfter);
        // The namespace URI must be the same after success and failure alike, since only the
        // prefix part of the name may change.
        EXPECT_EQ(str(n.getNamespaceURI()), c.ns ? DOMString(c.ns).toUTF8() : "<null>");
    }
    // Other kinds ignore it; a Level 1 node has no namespace URI to give a
    // prefix to, as for a node whose namespace URI is null.
    DOM_Element level1 = doc.createElement(u"p:e");
    DOM_Attr level1Attr = doc.createAttribute(u"a");
    // The list holds handles to the two nodes, not copies of them, so a change made through n
    // would show in the name read back below.
    for (DOM_Node n : {DOM_Node(level1), DOM_Node(level1Attr)}) {
        const std::string before = str(n.getNodeName());
        EXPECT_EQ(codeOf([&] { n.setPrefix(u"q"); }), DOM_DOMException::NAMESPACE_ERR);
        // The node has no namespace here either, yet the code differs from the line above: the
        // characters are checked before the namespace.
        EXPECT_EQ(codeOf([&] { n.setPrefix(u"1q"); }), DOM_DOMException::INVALID_CHARACTER_ERR);
        // Removing a prefix is allowed even without a namespace, and does nothing: "p:e" is not
        // cut to "e", because its "p" was never a prefix.
        EXPECT_EQ(codeOf([&] { n.setPrefix(DOMString()); }), 0);
        EXPECT_EQ(str(n.getNodeName()), before);
    }
    DOM_Text t = doc.createTextNode(u"t");
    // Called outside codeOf, so an exception here would fail the test.
    t.setPrefix(u"q");
    EXPECT_EQ(str(t.getPrefix()), "<null>");
}

// createDocumentType takes no namespace, so a prefix such as in "p:html" can be checked for form
// only. "p:" passes as an XML name and then fails for its empty local part.
TEST(DocumentTypeNames, CheckedByTheImplementation) {
    DOM_DOMImplementation& impl = DOM_DOMImplementation::getImplementation();
    const NameCase cases[] = {
        {"plain", u"html", 0},
        {"qualified", u"p:html", 0},
        {"not a name", u"1html", DOM_DOMException::INVALID_CHARACTER_ERR},
        {"malformed", u"p:", DOM_DOMException::NAMESPACE_ERR},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(codeOf([&] { impl.createDocumentType(c.name, u"pub", u"sys"); }), c.code);
    }
}

TEST(DocumentNames, CreateDocumentChecksTheDocumentElementName) {
    DOM_DOMImplementation& impl = DOM_DOMImplementation::getImplementation();
    struct Case {
        const char* label;
        const char16_t* ns;
        const char16_t* qname;
        int code;
    };
    const Case cases[] = {
        {"plain", nullptr, u"root", 0},
        {"prefixed", u"urn:a", u"a:root", 0},
        {"prefix without namespace", nullptr, u"a:root", DOM_DOMException::NAMESPACE_ERR},
        {"xml prefix misused", u"urn:a", u"xml:root", DOM_DOMException::NAMESPACE_ERR},
        {"not a name", u"urn:a", u"1root", DOM_DOMException::INVALID_CHARACTER_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made afresh for each case, because a successful createDocument ties the doctype to the
        // new document and it could not serve the next one.
        DOM_DocumentType dt = impl.createDocumentType(u"root", DOMString(), DOMString());
        DOM_Document doc;
        // The result is assigned inside the lambda so that it outlives the call; when the call
        // throws, doc stays a null handle and is not read.
        EXPECT_EQ(codeOf([&] { doc = impl.createDocument(DOMString(c.ns), c.qname, dt); }), c.code);
        if (c.code == 0) {
            EXPECT_EQ(str(doc.getDocumentElement().getNodeName()), DOMString(c.qname).toUTF8());
            EXPECT_EQ(doc.getDoctype(), dt);
        } else {
            EXPECT_TRUE(dt.getOwnerDocument().isNull());  // the failure left it unused
            // A plain name without a namespace is valid, so this second call can succeed only if
            // the doctype is still free to be taken.
            EXPECT_FALSE(impl.createDocument(DOMString(), u"r", dt).isNull());
        }
    }
}

}  // namespace
