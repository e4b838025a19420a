// Where the parameter entity references of a DTD text stand, read forward
// from its start: what decides whether an external parameter entity may be
// read below AllLocal, and whether a replacement text may stand where it is
// referenced.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/brenic/internal/DeclarationScanner.hpp"

using brenic_internal::DeclarationScanner;
using Place = DeclarationScanner::Place;

namespace {

// Parameter entities as declared, for conditional sections' keywords.
DeclarationScanner::EntityText entities(std::map<std::string, std::string> texts) {
    return [texts](const std::string& name, std::string& text) {
        const auto found = texts.find(name);
        if (found == texts.end()) {
            return false;
        }
        text = found->second;
        return true;
    };
}

struct TextCase {
    const char* text;
    bool whole;  // a sequence of complete markup declarations
    bool part;   // can stand inside a declaration
};

TEST(DeclarationScanner, TellsWholeDeclarationsFromPartsOfOne) {
    const TextCase cases[] = {
        {"", true, true},
        {"<!ELEMENT a ANY>", true, false},
        {" <!-- c > --> <?pi x?> %a;\n<!ATTLIST a b CDATA '>' c NOTATION (n) #IMPLIED>", true,
         false},
        {"<?xml version='1.0' encoding='UTF-8'?><!ENTITY % e \"<!ELEMENT x ANY>\">", true, false},
        {"<![INCLUDE[ <!ELEMENT a ANY> <![IGNORE[ ' <![ ]]> ]]> ]]>", true, false},
        {"<![ %k; [ <!ELEMENT a ANY> ]]>", true, false},
        {"<!ENTITY ", false, false},
        {"<!ELEMENT a ANY", false, false},
        {"<!ENTITY a 'v>", false, false},
        {"<!-- open", false, false},
        {"<![INCLUDE[ <!ELEMENT a ANY>", false, false},
        {"]]>", false, true},
        {"<!ELEMENT a ANY>junk", false, false},
        {"%a", false, true},
        {"SECRET-4217", false, true},
        {"root:x:0:0:root:/root:/bin/bash", false, true},
        {"(a|b)* '<'", false, true},
        {"#PCDATA)>", false, true},
        {"'open", false, false},
    };
    const auto known = entities({{"k", " INCLUDE "}});
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DeclarationScanner::isWholeDeclarations(c.text, known), c.whole);
        EXPECT_EQ(DeclarationScanner::isDeclarationPart(c.text), c.part);
    }
}

TEST(DeclarationScanner, GivesThePlaceOfEachReferenceTheParserExpands) {
    // Literals are skipped (the parser expands an entity value's references
    // in a state of its own), an included section's content is between
    // declarations, an ignored section's references are never asked for.
    const std::string text =
        "%a; <!ELEMENT r %b;> <!ENTITY x '%skipped;'> <![%inc;[ %c; ]]>"
        "<![%ign;[ %never; <!ENTITY ]]> <![IGNORE[ %never; ]]> %d; <!ATTLIST r a CDATA %e;>";
    const auto declared = entities({{"inc", "INCLUDE"}, {"ign", "IGNORE"}});
    DeclarationScanner scanner(text, true);
    const std::vector<std::pair<const char*, Place>> expected = {
        {"a", Place::BetweenDeclarations}, {"b", Place::InDeclaration},
        {"inc", Place::InDeclaration},     {"c", Place::BetweenDeclarations},
        {"ign", Place::InDeclaration},     {"d", Place::BetweenDeclarations},
        {"e", Place::InDeclaration},
    };
    for (const auto& reference : expected) {
        SCOPED_TRACE(reference.first);
        EXPECT_EQ(scanner.next(reference.first, declared), reference.second);
    }
    EXPECT_EQ(scanner.next("more", declared), Place::Unknown);
}

TEST(DeclarationScanner, LosesTrackForGoodOnceTheTextOrTheNamesDisagree) {
    const auto none = entities({});
    {
        // The parser names another reference than the text holds.
        DeclarationScanner scanner("%a; %b;", true);
        EXPECT_EQ(scanner.next("x", none), Place::Unknown);
        EXPECT_EQ(scanner.next("b", none), Place::Unknown);
    }
    {
        // Text that is no DTD text before the reference.
        DeclarationScanner scanner("SECRET %a;", true);
        EXPECT_EQ(scanner.next("a", none), Place::Unknown);
    }
    {
        // A keyword that cannot be looked up.
        DeclarationScanner scanner("<![%k;[ %a; ]]>", true);
        EXPECT_EQ(scanner.next("k", none), Place::InDeclaration);
        EXPECT_EQ(scanner.next("a", none), Place::Unknown);
    }
    {
        // Text read inside a declaration.
        DeclarationScanner scanner("CDATA %a; > %b;", false);
        EXPECT_EQ(scanner.next("a", none), Place::InDeclaration);
        EXPECT_EQ(scanner.next("b", none), Place::BetweenDeclarations);
    }
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string declared;  // the encoding the source names
    bool decodes;
    const char* text;  // when it decodes
};

TEST(DeclarationScanner, DecodesAsTheParserDoesOrNotAtAll) {
    const DecodeCase cases[] = {
        {"utf8", "<!ELEMENT a ANY>", "", true, "<!ELEMENT a ANY>"},
        {"utf8 mark", "\xEF\xBB\xBF<!ELEMENT a ANY>", "", true, "<!ELEMENT a ANY>"},
        {"utf16le mark", std::string("\xFF\xFE<\0!\0>\0", 8), "", true, "<!>"},
        {"utf16be mark", std::string("\xFE\xFF\0<\0!\0>", 8), "", true, "<!>"},
        {"utf16le no mark", std::string("<\0?\0x\0?\0>\0", 10), "", true, "<?x?>"},
        {"utf16 named elsewhere", std::string("\xFF\xFE<\0", 4), "ISO-8859-1", false, ""},
        {"odd utf16", std::string("\xFF\xFE<\0!", 5), "", false, ""},
        {"latin1", "<?xml version='1.0' encoding='ISO-8859-1'?>\xE9", "", true,
         "<?xml version='1.0' encoding='ISO-8859-1'?>\xE9"},
        {"utf7", "<?xml version='1.0' encoding='UTF-7'?>+ADw-!ENTITY", "", false, ""},
        {"shift_jis by the source", "<!ELEMENT a ANY>", "Shift_JIS", false, ""},
        {"ucs4", std::string("\0\0\0<\0\0\0?", 8), "", false, ""},
        {"nul", std::string("<!ELEMENT a ANY>\0<!ELEMENT", 26), "", false, ""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(DeclarationScanner::decode(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                             c.bytes.size(), c.declared, out),
                  c.decodes);
        if (c.decodes) {
            EXPECT_EQ(out, c.text);
        }
    }
}

}  // namespace
