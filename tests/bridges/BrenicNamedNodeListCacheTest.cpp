/*
 * Checks the caches that hand out live node lists by tag name or by namespace and local name, for
 * a whole document and for one element. The fixture parses a small tree and builds the bridge over
 * it, and each test makes its own cache on top. Identity of the returned list pointers shows what
 * is cached, while lengths and items show that the lists answer from the current tree.
 */
#include "bridges/BrenicNamedNodeListCache.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "bridges/BrenicDocumentNamedNodeListCache.hpp"
#include "bridges/BrenicElementNamedNodeListCache.hpp"
#include "bridges/BrenicNodeListBridge.hpp"
#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinElement.hpp"
#include "tests/document/support/BridgeTestSupport.hpp"

namespace {

// The children of r are a:bc, b:c, s and x, at positions 0 to 3, and s holds a second x. The tests
// rely on these positions and on there being two x elements.
class CacheTest : public testing::Test {
protected:
    CacheTest()
        : m_brenic(bridge_test::parse(
              "<r xmlns:a='urn:a' xmlns:b='urn:ab'><a:bc/><b:c/><s><x/></s><x/></r>")),
          m_document(m_brenic, 1, false, false),
          m_navigator(&m_document) {}

    // Declaration order matters: the bridge is built over m_brenic and the navigator points to the
    // bridge, so each member must follow the one it uses. Destruction then runs in the opposite
    // order.
    DOM_Document m_brenic;
    BrenicDocumentBridge m_document;
    BrenicBridgeNavigator m_navigator;
};

}  // namespace

TEST_F(CacheTest, RepeatedRequestsGiveTheSameList) {
    // Both kinds of cache are driven through their common base. Searching from the document or
    // from r gives the same counts here, since r itself matches none of the names.
    const std::unique_ptr<BrenicNamedNodeListCache> caches[] = {
        std::make_unique<BrenicDocumentNamedNodeListCache>(m_brenic, m_navigator),
        std::make_unique<BrenicElementNamedNodeListCache>(m_brenic.getDocumentElement(),
                                                          m_navigator)};
    for (const auto& cache : caches) {
        BrenicNodeListBridge* const xs = cache->getElementsByTagName(u"x");
        EXPECT_EQ(cache->getElementsByTagName(u"x"), xs);
        EXPECT_NE(cache->getElementsByTagName(u"s"), xs);
        EXPECT_EQ(xs->getLength(), 2U);
        BrenicNodeListBridge* const ns = cache->getElementsByTagNameNS(u"urn:a", u"bc");
        EXPECT_EQ(cache->getElementsByTagNameNS(u"urn:a", u"bc"), ns);
        EXPECT_EQ(ns->getLength(), 1U);
    }
}

TEST_F(CacheTest, NamesAndPairsNeverShareAList) {
    // Joined without a separator, "urn:a" with "bc" and "urn:ab" with "c" both read "urn:abc", the
    // plain name asked for next. A cache keyed on such joined text would return one list for three
    // different requests.
    BrenicDocumentNamedNodeListCache cache(m_brenic, m_navigator);
    BrenicNodeListBridge* const first = cache.getElementsByTagNameNS(u"urn:a", u"bc");
    BrenicNodeListBridge* const second = cache.getElementsByTagNameNS(u"urn:ab", u"c");
    BrenicNodeListBridge* const name = cache.getElementsByTagName(u"urn:abc");
    EXPECT_NE(first, second);
    EXPECT_NE(first, name);
    EXPECT_NE(second, name);
    EXPECT_EQ(second->getLength(), 1U);
    // Position 1 under r is b:c, so the second list holds the right element and not merely one
    // element.
    EXPECT_EQ(second->item(0),
              m_document.mapNode(m_brenic.getDocumentElement().getChildNodes().item(1)));
    EXPECT_EQ(name->getLength(), 0U);
}

TEST_F(CacheTest, ListsFollowTheTree) {
    // The cache is rooted at s, so the x directly under r stays out and the first count is 1.
    BrenicElementNamedNodeListCache cache(
        DOM_Element(m_brenic.getDocumentElement().getChildNodes().item(2)), m_navigator);
    BrenicNodeListBridge* const xs = cache.getElementsByTagName(u"x");
    EXPECT_EQ(xs->getLength(), 1U);
    OvrinElement* const s = static_cast<OvrinElement*>(
        m_document.mapNode(m_brenic.getDocumentElement().getChildNodes().item(2)));
    // The change goes through the bridge while xs is held, and the list must then count the new x
    // without being requested again.
    s->appendChild(m_document.createElement(u"x"));
    EXPECT_EQ(xs->getLength(), 2U);
    EXPECT_EQ(xs->item(1), s->getLastChild());
}
