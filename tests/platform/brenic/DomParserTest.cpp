// The DOM parser: the document it builds for each kind of markup and
// setting, its document type, and what a fatal error leaves behind.

#include <gtest/gtest.h>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_Notation.hpp"
#include "platform/brenic/DOM_Text.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

struct Settings {
    bool namespaces = false;
    bool includeIgnorable = true;
    bool validate = false;
    bool expand = false;
};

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
    EXPECT_TRUE(errors.problems.empty()) << errors.problems.front().message;
    EXPECT_EQ(dump(document), c.tree);
}

const char* const kSpaceDtd =
    "<!DOCTYPE a [<!ELEMENT a (b)*><!ELEMENT b (#PCDATA)>]>\n"
    "<a>\n  <b> x </b>\n  <b/>\n</a>";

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
    {"ValidatingEntityReferencesRepeat",
     "<!DOCTYPE a [<!ELEMENT a (#PCDATA|b)*><!ELEMENT b EMPTY><!ENTITY e 'x<b/>'>]>"
     "<a>&e;&e;</a>",
     {false, true, true},
     "<a>&e{x<b></b>}&e{x<b></b>}</a>"},
};

INSTANTIATE_TEST_SUITE_P(Markup, DomContent, ::testing::ValuesIn(kContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
