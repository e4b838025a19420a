// Following and preceding over many context nodes: on an indexed document
// the evaluator keeps what it found for earlier context nodes; the answers
// must be those of walking each axis anew, which it does on an unindexed
// (mapping-mode) document and for one context node at a time.
//
// Paths that only go down (child, attribute, self, and one descendant step)
// are walked depth first
// where only their first node, their count, their sum, a comparison or
// whether they select anything is asked; the answers must be those of the
// same path's node-set, which a filtered path is.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/xpath/support/XPathTestSupport.hpp"

using namespace xpath_test;

namespace {

// Items nested in items, with text, comments and attributes between, and
// an entity reference that holds an item.
std::string makeDocument() {
    std::string xml = "<!DOCTYPE r [<!ENTITY e '<item id=\"ent\">in entity</item>'>]><r>";
    for (int i = 0; i < 30; ++i) {
        std::string n = std::to_string(i);
        xml += "<g n='" + n + "'><item id='a" + n + "'>t" + n;
        if (i % 3 == 0) {
            xml += "<item id='b" + n + "'><x/></item>";
        }
        if (i % 7 == 0) {
            xml += "&e;";
        }
        xml += "</item><!--c" + n + "--><x id='x" + n + "'/></g>";
    }
    return xml + "</r>";
}

const char* const kQueries[] = {
    "//item[following::item]/@id",
    "//item[preceding::item]/@id",
    "//item[preceding::item[3]]/@id",
    "//item[following::item[4]]/@id",
    "//item[preceding::item[5] and following::item[5]]/@id",
    "//item/preceding::item[2]/@id",
    "//item/following::item[3]/@id",
    "//x[preceding::item[1]]/@id",
    "//@id[following::item[2]]",
    "//@id[preceding::item]",
    "//@id/preceding::item[1]/@id",
    "//text()[following::x[2]]",
    "//comment()[preceding::comment()[2]]",
    "//item[following::x[@id = 'x29']]/@id",
    "//item[preceding::*[7]]/@id",
    "//item[preceding::node()[9]]/@id",
    "(//item)[position() mod 2 = 0]/preceding::item[2]/@id",
    "(//x | //item)[following::item[1]]/@id",
};

TEST(XPathAxisTest, RememberedFollowingAndPrecedingMatchFreshWalks) {
    Parsed built(Mode::BUILD);
    Parsed mapped(Mode::MAPPING);
    OvrinDocument* indexed = built.text(makeDocument());
    OvrinDocument* unindexed = mapped.text(makeDocument());
    ASSERT_TRUE(indexed->isIndexed());
    ASSERT_FALSE(unindexed->isIndexed());
    for (const char* query : kQueries) {
        std::vector<std::string> fromIndexed = describe(eval(query, *indexed));
        EXPECT_EQ(fromIndexed, describe(eval(query, *unindexed))) << query;
        EXPECT_FALSE(fromIndexed.empty()) << query;
    }
    // Context nodes deeper than the evaluator keeps ancestors for on the
    // stack: items nested 40 deep, each after a sibling item.
    std::string deep = "<r>";
    for (int i = 0; i < 40; ++i) {
        deep += "<item id='s" + std::to_string(i) + "'/><item id='d" + std::to_string(i) + "'>";
    }
    for (int i = 0; i < 40; ++i) {
        deep += "</item>";
    }
    deep += "</r>";
    OvrinDocument* deepIndexed = built.text(deep);
    OvrinDocument* deepUnindexed = mapped.text(deep);
    for (const char* query :
         {"//item[preceding::item[3]]/@id", "//item[preceding::item[39]]/@id",
          "//item[not(preceding::item)]/@id", "//item/preceding::item[1]/@id"}) {
        std::vector<std::string> fromIndexed = describe(eval(query, *deepIndexed));
        EXPECT_EQ(fromIndexed, describe(eval(query, *deepUnindexed))) << query;
        EXPECT_FALSE(fromIndexed.empty()) << query;
    }
    // One context node at a time, in reverse document order: each
    // evaluation starts afresh.
    for (OvrinDocument* document : {indexed, unindexed}) {
        OvrinXPathResult items = eval("//item | //x | //@id", *document);
        for (auto it = items.getNodes().rbegin(); it != items.getNodes().rend(); ++it) {
            const OvrinNode& node = **it;
            EXPECT_EQ(str("string(preceding::item[2]/@id)", node),
                      str("string((preceding::item)[last() - 1]/@id)", node));
            EXPECT_EQ(str("string(following::item[3]/@id)", node),
                      str("string((following::item)[3]/@id)", node));
        }
    }
}

// Paths that go down only, with every kind of predicate on the way.
const char* const kDownwardPaths[] = {
    "g/item/@id",
    "g/@n",
    "g[2]/item",
    "g[last()]/item/x/@id",
    "g[position() > 25]/@n",
    "g/item[2]",
    "g/item[item]/text()",
    "g/item[@id = 'a3' or @id = 'a8']/item/@id",
    "g/node()",
    "g/item/self::item/item/x",
    "g/*[self::x][@id]/@id",
    "g/item[1]/item[last()]/@id",
    "g/nothing/@id",
    // One descendant step still meets each node once, out of order; two
    // do not.
    "descendant::item/@id",
    "descendant-or-self::*/item[x]/x",
    "g//item",
    "g//item/x/@id",
    "descendant::item//x",
};

// Ways of reading a path that need not build its node-set; %s is the path.
const char* const kUses[] = {
    "count(%s)", "sum(%s)",    "string(%s)", "number(%s)",        "boolean(%s)", "%s = 'a7'",
    "'a7' = %s", "%s != 'a0'", "%s = 't0'",  "%s > 27",           "27 < %s",     "%s <= 0",
    "%s = 4",    "%s != 4",    "name(%s)",   "string-length(%s)", "not(%s/..)",
};

std::string use(const char* form, const std::string& path) {
    std::string text = form;
    return text.replace(text.find("%s"), 2, path);
}

TEST(XPathAxisTest, PathsWalkedDepthFirstMatchTheirNodeSets) {
    for (Mode mode : {Mode::BUILD, Mode::MAPPING}) {
        Parsed parsed(mode);
        OvrinDocument* document = parsed.text(makeDocument());
        OvrinXPathResult root = eval("/r", *document);
        ASSERT_EQ(root.getNodes().size(), 1u);
        // Absolute and relative, from the document node and from the root
        // element.
        const std::pair<const OvrinNode*, std::string> starts[] = {
            {document, "/r/"}, {document, "r/"}, {root.getNodes()[0], ""}};
        for (const char* path : kDownwardPaths) {
            for (const char* form : kUses) {
                for (const auto& [context, prefix] : starts) {
                    std::string walked = use(form, prefix + path);
                    std::string built = use(form, "(" + prefix + path + ")[true()]");
                    EXPECT_EQ(str(walked, *context), str(built, *context))
                        << walked << " in " << modeName(mode);
                }
            }
        }
    }
}

}  // namespace
