// Following and preceding over many context nodes: on an indexed document
// the evaluator keeps what it found for earlier context nodes; the answers
// must be those of walking each axis anew, which it does on an unindexed
// (mapping-mode) document and for one context node at a time.

#include <gtest/gtest.h>

#include <string>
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
        xml += "<g><item id='a" + n + "'>t" + n;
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
    // One context node at a time, in reverse document order: each
    // evaluation starts afresh.
    OvrinXPathResult items = eval("//item | //x", *indexed);
    for (auto it = items.getNodes().rbegin(); it != items.getNodes().rend(); ++it) {
        const OvrinNode& node = **it;
        EXPECT_EQ(str("string(preceding::item[2]/@id)", node),
                  str("string((preceding::item)[last() - 1]/@id)", node));
        EXPECT_EQ(str("string(following::item[3]/@id)", node),
                  str("string((following::item)[3]/@id)", node));
    }
}

}  // namespace
