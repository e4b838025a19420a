// The bridge against the Brenic tree beneath it: for every fixture and every
// mode, a full traversal through the node interface equals the same
// traversal of the Brenic document, at first and after each step of seeded
// random sequences of modifications made through the node interface.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinAttr.hpp"
#include "interface/OvrinCDATASection.hpp"
#include "interface/OvrinCharacterData.hpp"
#include "interface/OvrinComment.hpp"
#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocumentFragment.hpp"
#include "interface/OvrinDocumentType.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinEntityReference.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "interface/OvrinText.hpp"
#include "support/BridgeComparison.hpp"
#include "support/BridgeFixtures.hpp"
#include "support/TreeDescription.hpp"

using namespace bridge_test;

namespace {

// One parameter of the suite: which document to load and how the bridge over it is configured.
struct DifferentialCase {
    BridgeFixture fixture;
    BridgeMode mode;
};

// Pairs each fixture with each mode, so 5 fixtures and 2 modes, for example, would give 10 cases.
std::vector<DifferentialCase> allCases() {
    std::vector<DifferentialCase> cases;
    for (const BridgeFixture& fixture : allBridgeFixtures()) {
        for (const BridgeMode& mode : allBridgeModes()) {
            cases.push_back({fixture, mode});
        }
    }
    return cases;
}

// GoogleTest needs these names to be unique within the suite and made of letters, digits and
// underscores, so a new fixture label or mode name must keep to that.
std::string caseName(const ::testing::TestParamInfo<DifferentialCase>& info) {
    return info.param.fixture.label() + "_" + info.param.mode.name;
}

// GoogleTest finds this overload by argument type and uses it in failure messages; without it the
// parameter would be printed as raw bytes.
void PrintTo(const DifferentialCase& c, std::ostream* out) {
    *out << c.fixture.label() << " in " << c.mode.name << " mode";
}

// Holds a freshly loaded document and a bridge over it for one fixture and mode. The tests change
// the tree, so none of them can rely on a state left by another.
class BridgeDifferentialTest : public ::testing::TestWithParam<DifferentialCase> {
protected:
    // Can be called again within one test: it loads the document anew and replaces the bridge,
    // after which node pointers obtained from the earlier bridge must not be used.
    void SetUp() override {
        document = loadBridgeFixture(GetParam().fixture);
        ASSERT_FALSE(document.isNull());
        bridge.reset(new BrenicDocumentBridge(document, 7, GetParam().mode.threadSafe,
                                              GetParam().mode.buildBridge));
    }

    // Declared before the bridge, so that destruction in reverse order takes the bridge down while
    // this handle still exists.
    DOM_Document document;
    std::unique_ptr<BrenicDocumentBridge> bridge;
};

TEST_P(BridgeDifferentialTest, TraversalThroughTheInterfaceEqualsTheBrenicTree) {
    // The index is expected from the start only in modes that build the bridge in the constructor;
    // comparing with the flag covers both kinds of mode.
    EXPECT_EQ(bridge->isIndexed(), GetParam().mode.buildBridge);
    EXPECT_TRUE(bridgeMatchesBrenic(*bridge));
    // A second traversal reads what the first left (links found on demand in
    // mapping mode) and must see the same.
    EXPECT_TRUE(bridgeMatchesBrenic(*bridge));
}

TEST_P(BridgeDifferentialTest, RebuiltBridgeEqualsTheBrenicTree) {
    // Rebuilding must leave the bridge indexed even in a mode that started without an index, which
    // is why the next check expects true and not the mode's flag.
    bridge->rebuildBridge();
    EXPECT_TRUE(bridge->isIndexed());
    EXPECT_TRUE(bridgeMatchesBrenic(*bridge));
}

TEST_P(BridgeDifferentialTest, SplittingTextOrCDATAMakesANodeOfTheSameKind) {
    std::vector<OvrinText*> texts;
    // The description is a list of nodes taken before the first split, so the halves made later
    // are not themselves split.
    const BridgeDescription description = describeBridge(*bridge, *bridge);
    for (const OvrinNode* node : description.nodes) {
        const int type = node->getNodeType();
        // Only text directly inside an element qualifies, which leaves out the text children of
        // attributes and of entity references directly below. The length must exceed 2, so offset
        // 1 falls inside the text and neither half is empty.
        if ((type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE) &&
            node->getParentNode() != nullptr &&
            node->getParentNode()->getNodeType() == OvrinNode::ELEMENT_NODE &&
            static_cast<const OvrinText*>(node)->getLength() > 2) {
            texts.push_back(const_cast<OvrinText*>(static_cast<const OvrinText*>(node)));
        }
    }
    int split = 0;
    for (OvrinText* text : texts) {
        OvrinText* rest = nullptr;
        try {
            // The original keeps the first unit and the new node gets the rest: "abc" becomes "a"
            // followed by "bc".
            rest = text->splitText(1);
        } catch (const OvrinDOMException& e) {
            // The content of entity references is read-only.
            EXPECT_EQ(e.getExceptionCode(), OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
            // A refused split is not counted and the text stays as it was; the comparison at the
            // end still covers it.
            continue;
        }
        ++split;
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(rest->getNodeType(), text->getNodeType());
        // The new node must be linked directly behind the original, ahead of whatever followed it
        // before.
        EXPECT_EQ(text->getNextSibling(), rest);
    }
    // Guards against a test that passes without splitting anything; a fixture therefore needs at
    // least one writable text of 3 units or more inside an element.
    EXPECT_GT(split, 0);
    EXPECT_TRUE(bridgeMatchesBrenic(*bridge));
}

// Normalising a node removes empty text nodes and merges adjacent ones at
// every depth below it; a removed node that someone still holds must know
// that it has no parent and no siblings any more.
TEST(BridgeNormalizeTest, NodesTakenOutBelowTheNormalizedNodeLoseTheirLinks) {
    // The modes are looped over here because this test has its own fixed document and is not part
    // of the parameterised suite.
    for (const BridgeMode& mode : allBridgeModes()) {
        SCOPED_TRACE(mode.name);
        const DOM_Document document = parseBridgeDocument("<r><a><b/>x</a><c a='v'/></r>");
        BrenicDocumentBridge bridge(document, 1, mode.threadSafe, mode.buildBridge);
        OvrinElement* a = static_cast<OvrinElement*>(bridge.getDocumentElement()->getFirstChild());
        // a: "", <b/>, "x", "y", "" becomes <b/>, "xy": the first child goes.
        a->insertBefore(bridge.createTextNode(OvrinDOMString("")), a->getFirstChild());
        a->appendChild(bridge.createTextNode(OvrinDOMString("y")));
        a->appendChild(bridge.createTextNode(OvrinDOMString("")));
        // Holds the five children as they stand before normalising: the empty text, <b/>, "x", "y"
        // and the last empty text. The pointers stay in use after some of them have left the tree.
        std::vector<OvrinNode*> held;
        for (OvrinNode* child = a->getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            held.push_back(child);
        }
        ASSERT_TRUE(bridgeMatchesBrenic(bridge, held));
        // Called on the document, two levels above the changed element, so the removal happens
        // deep below the node that was asked to normalise.
        bridge.normalize();
        int takenOut = 0;
        // Links are read through the interface, mapped to Brenic nodes and compared with the links
        // Brenic reports. For a node taken out, Brenic reports null, so a stale parent or sibling
        // pointer in the bridge shows up as a mismatch.
        for (OvrinNode* node : held) {
            const DOM_Node brenic = bridge.mapNode(node);
            EXPECT_TRUE(bridge.mapNode(node->getParentNode()) == brenic.getParentNode());
            EXPECT_TRUE(bridge.mapNode(node->getPreviousSibling()) == brenic.getPreviousSibling());
            EXPECT_TRUE(bridge.mapNode(node->getNextSibling()) == brenic.getNextSibling());
            takenOut += brenic.getParentNode().isNull() ? 1 : 0;
        }
        // Of the five, both empty texts go and "x" and "y" become one node, so three have no
        // parent and two remain.
        EXPECT_EQ(takenOut, 3);
        EXPECT_EQ(a->getLastChild()->getNodeValue().toUTF8(), "xy");
        // Passing the held nodes extends the comparison to those that are no longer reachable from
        // the document.
        EXPECT_TRUE(bridgeMatchesBrenic(bridge, held));
    }
}

// ---------------------------------------------------------------------
// Random modifications through the node interface.

OvrinNode* mutableNode(const OvrinNode* node) {
    // The interface hands out const pointers to nodes that the document owns
    // as modifiable objects; a processor modifies them the same way.
    return const_cast<OvrinNode*>(node);
}

// Makes one random change per call of step(), drawn from a generator seeded once, so a seed
// replays the same sequence on the same starting document. Each step rebuilds the pools of
// candidate nodes and then runs one operation. Operations describe themselves in `what` before the
// call that may throw, so the caller can name a refused change. Nodes that are created or removed
// go to m_loose through keep(), which keeps them under comparison outside the tree.
class RandomModifier {
public:
    // Keeps a reference to the bridge, which must outlive this object and the node pointers it
    // collects.
    RandomModifier(BrenicDocumentBridge& bridge, unsigned seed)
        : m_bridge(bridge), m_random(seed) {}

    // The nodes made or taken out of the tree so far: compared as trees of
    // their own while loose, and picked as arguments.
    const std::vector<OvrinNode*>& looseNodes() const { return m_loose; }

    // Called right before the one modification of a step that may be
    // refused, after any preparing ones (filling a fragment), so that a
    // refusal is checked against the tree as it was just before it.
    void setCheckpoint(std::function<void()> checkpoint) { m_checkpoint = std::move(checkpoint); }

    // Carries out one random modification and says which. An exception of
    // the node interface passes to the caller.
    void step(std::string& what) {
        // The step before may have moved, merged or removed nodes, so the pools are rebuilt first.
        // They are not updated during a step: a node made now can be picked from them only from
        // the next step on.
        refreshPools();
        using Operation = void (RandomModifier::*)(std::string&);
        // An entry's share of the list is its probability. appendChild and removeChild appear
        // twice among the 23 entries, so each has 2 chances in 23 and the others have 1.
        static const Operation s_operations[] = {
            &RandomModifier::appendChild,       &RandomModifier::insertBefore,
            &RandomModifier::replaceChild,      &RandomModifier::removeChild,
            &RandomModifier::insertFragment,    &RandomModifier::setAttribute,
            &RandomModifier::removeAttribute,   &RandomModifier::setAttributeNS,
            &RandomModifier::removeAttributeNS, &RandomModifier::setPrefix,
            &RandomModifier::setAttributeNode,  &RandomModifier::removeAttributeNode,
            &RandomModifier::setValue,          &RandomModifier::setNodeValue,
            &RandomModifier::normalize,         &RandomModifier::splitText,
            &RandomModifier::editData,          &RandomModifier::namedMap,
            &RandomModifier::insertNewNode,     &RandomModifier::cloneNode,
            &RandomModifier::setProcessingData, &RandomModifier::removeChild,
            &RandomModifier::appendChild,
        };
        const std::size_t count = sizeof(s_operations) / sizeof(s_operations[0]);
        (this->*s_operations[below(count)])(what);
    }

private:
    // Gives 0 to n - 1, both included. n must be at least 1, because 0 - 1 would wrap round to the
    // largest size. The standard leaves the distribution's algorithm open, so a seed can give
    // another sequence with another standard library.
    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }
    // True for `percent` of the 100 possible draws: chance(30) holds for 0 to 29.
    bool chance(int percent) { return static_cast<int>(below(100)) < percent; }

    // Returns null for an empty pool without drawing a number, so T must be a pointer type and
    // callers must be ready for null where their pool can be empty.
    template <typename T>
    T pick(const std::vector<T>& from) {
        return from.empty() ? nullptr : from[below(from.size())];
    }

    // Sorts the nodes of the tree and the loose nodes by what can be done with them. A node can be
    // in more than one pool.
    void refreshPools() {
        m_all.clear();
        m_containers.clear();
        m_elements.clear();
        m_attributes.clear();
        m_characterData.clear();
        m_texts.clear();
        const BridgeDescription description = describeBridge(m_bridge, m_bridge);
        std::vector<const OvrinNode*> nodes = description.nodes;
        // Only the loose node itself is added, not what hangs below it. One that has been put back
        // into the tree is listed twice and is therefore picked more often.
        for (OvrinNode* loose : m_loose) {
            nodes.push_back(loose);
        }
        for (const OvrinNode* n : nodes) {
            OvrinNode* node = mutableNode(n);
            m_all.push_back(node);
            switch (node->getNodeType()) {
                case OvrinNode::ELEMENT_NODE:
                    m_elements.push_back(static_cast<OvrinElement*>(node));
                    m_containers.push_back(node);
                    break;
                case OvrinNode::ATTRIBUTE_NODE:
                    // An attribute's value is its text and entity reference
                    // children.
                    m_attributes.push_back(static_cast<OvrinAttr*>(node));
                    m_containers.push_back(node);
                    break;
                // Text and CDATA can be split as well as edited, so they go into both pools; a
                // comment can only be edited.
                case OvrinNode::TEXT_NODE:
                case OvrinNode::CDATA_SECTION_NODE:
                    m_texts.push_back(static_cast<OvrinText*>(node));
                    m_characterData.push_back(static_cast<OvrinCharacterData*>(node));
                    break;
                case OvrinNode::COMMENT_NODE:
                    m_characterData.push_back(static_cast<OvrinCharacterData*>(node));
                    break;
                // Operations use a picked container without a null check and so rely on the
                // document being among these. Entity references are included although their
                // content is read-only, which gives the sequence refusals to check.
                case OvrinNode::DOCUMENT_NODE:
                case OvrinNode::DOCUMENT_FRAGMENT_NODE:
                case OvrinNode::ENTITY_REFERENCE_NODE:
                    m_containers.push_back(node);
                    break;
                // Other kinds, such as processing instructions and the document type, can still be
                // picked from m_all.
                default:
                    break;
            }
        }
        // Counts the described tree without the loose nodes; cloneNode uses it to limit growth.
        m_treeSize = description.nodes.size();
    }

    // Does nothing until a callback has been set, so the class also works without one.
    void checkpoint() {
        if (m_checkpoint) {
            m_checkpoint();
        }
    }

    // Ignores null, which setters return when nothing was replaced, the document itself and nodes
    // already listed. Entries are not taken out again when a node returns to the tree, so "loose"
    // means once loose, not loose now.
    void keep(OvrinNode* node) {
        if (node != nullptr && node != &m_bridge &&
            std::find(m_loose.begin(), m_loose.end(), node) == m_loose.end()) {
            m_loose.push_back(node);
        }
    }

    // Null when the parent has no children. Attributes are not in the child list, so they come up
    // as references only through m_all.
    OvrinNode* childOf(OvrinNode* parent) {
        std::vector<OvrinNode*> children;
        for (OvrinNode* c = parent->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
            children.push_back(c);
        }
        return pick(children);
    }

    // A child of `parent` mostly, sometimes any node at all (NOT_FOUND_ERR).
    OvrinNode* referenceFor(OvrinNode* parent) {
        return chance(80) ? childOf(parent) : pick(m_all);
    }

    // An existing node may be the parent itself, one of its ancestors or an attribute, so the call
    // can be a move or a refusal.
    OvrinNode* anyNewChild() { return chance(70) ? pick(m_all) : makeNode(); }

    OvrinDOMString someText() {
        // Covers empty text, text of white space only and characters that are special in markup.
        // The bound of below() must match the number of entries.
        static const char* const s_texts[] = {"x", "two words", "  \n ", "", "tail text", "&<>"};
        return OvrinDOMString(s_texts[below(6)]);
    }

    static std::string name(const OvrinNode* node) {
        return node == nullptr ? "null" : "'" + node->getNodeName().toUTF8() + "'";
    }

    // Creates a node of one of eight kinds, still without a parent. It is not recorded here; the
    // caller must pass it to keep().
    OvrinNode* makeNode() {
        switch (below(8)) {
            case 0:
                return m_bridge.createElement(OvrinDOMString("made"));
            case 1:
                return m_bridge.createElementNS(OvrinDOMString("urn:made"),
                                                OvrinDOMString("mk:made"));
            case 2:
                return m_bridge.createTextNode(someText());
            case 3:
                return m_bridge.createComment(someText());
            case 4:
                return m_bridge.createCDATASection(someText());
            case 5:
                return m_bridge.createProcessingInstruction(OvrinDOMString("made"), someText());
            case 6:
                return m_bridge.createEntityReference(
                    OvrinDOMString(chance(50) ? "company" : "motto"));
            default: {
                // This node brings a child and an attribute along, so inserting it moves a small
                // subtree and not just one node.
                OvrinElement* element = m_bridge.createElement(OvrinDOMString("holder"));
                element->appendChild(m_bridge.createTextNode(OvrinDOMString("held")));
                element->setAttribute(OvrinDOMString("a"), OvrinDOMString("1"));
                return element;
            }
        }
    }

    void appendChild(std::string& what) {
        OvrinNode* parent = pick(m_containers);
        OvrinNode* child = anyNewChild();
        what = "appendChild(" + name(parent) + ", " + name(child) + ")";
        // Recorded before the call, so that a new node stays under comparison even if the call
        // throws.
        keep(child);
        EXPECT_EQ(parent->appendChild(child), child);
    }

    void insertBefore(std::string& what) {
        // The pools and the reference are drawn independently of the child, so the child may come
        // from the very parent it is inserted into, or be the reference itself.
        OvrinNode* parent = pick(m_containers);
        OvrinNode* child = anyNewChild();
        OvrinNode* reference = referenceFor(parent);
        what = "insertBefore(" + name(parent) + ", " + name(child) + ", " + name(reference) + ")";
        keep(child);
        EXPECT_EQ(parent->insertBefore(child, reference), child);
    }

    void replaceChild(std::string& what) {
        OvrinNode* parent = pick(m_containers);
        OvrinNode* child = anyNewChild();
        OvrinNode* old = referenceFor(parent);
        what = "replaceChild(" + name(parent) + ", " + name(child) + ", " + name(old) + ")";
        keep(child);
        EXPECT_EQ(parent->replaceChild(child, old), old);
        // Recorded only after success: if the call throws, the old child has not been taken out.
        keep(old);
    }

    void removeChild(std::string& what) {
        OvrinNode* parent = pick(m_containers);
        OvrinNode* old = referenceFor(parent);
        what = "removeChild(" + name(parent) + ", " + name(old) + ")";
        // The removed node must come back as the same interface object that was passed in, not as
        // a second one for the same Brenic node.
        EXPECT_EQ(parent->removeChild(old), old);
        keep(old);
    }

    void insertFragment(std::string& what) {
        OvrinDocumentFragment* fragment = m_bridge.createDocumentFragment();
        keep(fragment);
        what = "fragment of";
        // The loop count is drawn once, from 1 to 3. Picking from m_all moves nodes out of the
        // tree or out of other loose nodes into the fragment.
        for (std::size_t i = 0, n = 1 + below(3); i < n; ++i) {
            OvrinNode* child = chance(50) ? makeNode() : pick(m_all);
            what += " " + name(child);
            keep(child);
            // Earlier rounds have already moved nodes, so the baseline is renewed before each
            // append. Without this, a refusal of the third child would be blamed for the moves of
            // the first two.
            checkpoint();
            fragment->appendChild(child);
        }
        OvrinNode* parent = pick(m_containers);
        // A null reference means the end of the child list, so about a third of the insertions or
        // more go there.
        OvrinNode* reference = chance(30) ? nullptr : referenceFor(parent);
        what += " inserted into " + name(parent) + " before " + name(reference);
        checkpoint();
        // The call returns the fragment, while its children move to the parent; the fragment stays
        // in m_loose.
        EXPECT_EQ(parent->insertBefore(fragment, reference), fragment);
    }

    // Null when there is no element among the candidates, for instance after the document element
    // was taken out and not kept as an element candidate. Callers then return and leave `what` as
    // "nothing".
    OvrinElement* someElement() { return pick(m_elements); }

    OvrinDOMString attributeName() {
        // "bad name" contains a space and is no XML name, so creating or setting an attribute with
        // it is refused. "b:kind" is also among the namespaced names, so one attribute can be
        // reached both ways.
        static const char* const s_names[] = {"name",  "currency", "id",    "version", "plain",
                                              "extra", "b:kind",   "level", "bad name"};
        return OvrinDOMString(s_names[below(9)]);
    }

    // The full name serves for creating and setting, the local part for removing, since namespace
    // lookups ignore the prefix.
    struct QualifiedName {
        const char* uri;
        const char* qualified;
        const char* local;
    };
    QualifiedName namespacedName() {
        static const QualifiedName s_names[] = {{"urn:bridge:money", "m:unit", "unit"},
                                                {"urn:bridge:money", "m:price", "price"},
                                                {"urn:b", "b:kind", "kind"},
                                                {"urn:x", "x:new", "new"},
                                                {"", "xml:bad", "bad"}};
        return s_names[below(5)];
    }

    void setAttribute(std::string& what) {
        OvrinElement* element = someElement();
        if (element == nullptr) {
            return;
        }
        // Drawn once and held, so the message and the call use the same name; a second call would
        // draw another.
        const OvrinDOMString attribute = attributeName();
        what = "setAttribute(" + name(element) + ", " + attribute.toUTF8() + ")";
        element->setAttribute(attribute, someText());
    }

    void removeAttribute(std::string& what) {
        OvrinElement* element = someElement();
        if (element == nullptr) {
            return;
        }
        const OvrinDOMString attribute = attributeName();
        what = "removeAttribute(" + name(element) + ", " + attribute.toUTF8() + ")";
        element->removeAttribute(attribute);
    }

    void setAttributeNS(std::string& what) {
        OvrinElement* element = someElement();
        if (element == nullptr) {
            return;
        }
        const QualifiedName q = namespacedName();
        what = "setAttributeNS(" + name(element) + ", " + q.uri + ", " + q.qualified + ")";
        // Setting "m:unit" where the element already has "unit" in that namespace changes the
        // existing attribute and does not add a second one.
        element->setAttributeNS(OvrinDOMString(q.uri), OvrinDOMString(q.qualified), someText());
    }

    void removeAttributeNS(std::string& what) {
        OvrinElement* element = someElement();
        if (element == nullptr) {
            return;
        }
        const QualifiedName q = namespacedName();
        what = "removeAttributeNS(" + name(element) + ", " + q.uri + ", " + q.local + ")";
        element->removeAttributeNS(OvrinDOMString(q.uri), OvrinDOMString(q.local));
    }

    // Reports through byNamespace which of the two setters the caller should use. That choice is
    // drawn separately from the attribute, so an existing attribute may meet either setter. The
    // result can be null when an existing attribute is wanted and there is none.
    OvrinAttr* someAttributeNode(bool& byNamespace) {
        byNamespace = chance(40);
        if (chance(30)) {
            // An attribute in use elsewhere, or a loose one.
            return pick(m_attributes);
        }
        OvrinAttr* attribute;
        if (byNamespace) {
            const QualifiedName q = namespacedName();
            attribute =
                m_bridge.createAttributeNS(OvrinDOMString(q.uri), OvrinDOMString(q.qualified));
        } else {
            attribute = m_bridge.createAttribute(attributeName());
        }
        // Comes after creation, so a name refused there leaves nothing to record.
        keep(attribute);
        attribute->setValue(someText());
        return attribute;
    }

    void setAttributeNode(std::string& what) {
        OvrinElement* element = someElement();
        if (element == nullptr) {
            return;
        }
        bool byNamespace = false;
        // Set before the attribute is obtained, because creating it can already throw; the
        // attribute's name is added once it is known.
        what = "setAttributeNode of " + name(element);
        OvrinAttr* attribute = someAttributeNode(byNamespace);
        what += (byNamespace ? " NS " : " ") + name(attribute);
        keep(byNamespace ? element->setAttributeNodeNS(attribute)
                         : element->setAttributeNode(attribute));
    }

    void removeAttributeNode(std::string& what) {
        OvrinElement* element = someElement();
        if (element == nullptr) {
            return;
        }
        OvrinAttr* attribute = nullptr;
        const OvrinNamedNodeMap* attributes = element->getAttributes();
        // Mostly one of the element's own attributes. The length is checked first because below()
        // needs at least 1. Otherwise any candidate is taken, which may belong to another element
        // and then cannot be removed from this one.
        if (chance(80) && attributes->getLength() > 0) {
            attribute = static_cast<OvrinAttr*>(
                attributes->item(static_cast<unsigned int>(below(attributes->getLength()))));
        } else {
            attribute = pick(m_attributes);
        }
        what = "removeAttributeNode(" + name(element) + ", " + name(attribute) + ")";
        EXPECT_EQ(element->removeAttributeNode(attribute), attribute);
        keep(attribute);
    }

    void setValue(std::string& what) {
        OvrinAttr* attribute = pick(m_attributes);
        if (attribute == nullptr) {
            return;
        }
        // The attribute can be in use on an element or loose; in both cases its text children must
        // follow the new value.
        what = "setValue(" + name(attribute) + ")";
        attribute->setValue(someText());
    }

    void setNodeValue(std::string& what) {
        OvrinNode* node = pick(m_all);
        what = "setNodeValue(" + name(node) + ")";
        // Applies to nodes of any kind. In the DOM, setting the value of an element or the
        // document has no effect, and the comparison then expects an unchanged tree.
        node->setNodeValue(someText());
    }

    void normalize(std::string& what) {
        // The whole document in 30 of 100 draws, otherwise any candidate, which may be a leaf or a
        // loose subtree.
        OvrinNode* node = chance(30) ? static_cast<OvrinNode*>(&m_bridge) : pick(m_all);
        what = "normalize(" + name(node) + ")";
        node->normalize();
    }

    void splitText(std::string& what) {
        OvrinText* text = pick(m_texts);
        if (text == nullptr) {
            return;
        }
        // Gives 0 to length + 1. With 3 units, 0 and 3 leave one half empty, and 4 lies past the
        // end and is refused.
        const unsigned int offset = static_cast<unsigned int>(below(text->getLength() + 2));
        what = "splitText(" + name(text) + " '" + text->getData().toUTF8() + "', " +
               std::to_string(offset) + ")";
        OvrinText* rest = text->splitText(offset);
        ASSERT_NE(rest, nullptr);
        // A loose text has no parent to link the new half under, so that half would be out of
        // reach if it were not recorded.
        keep(rest);
    }

    void editData(std::string& what) {
        OvrinCharacterData* data = pick(m_characterData);
        if (data == nullptr) {
            return;
        }
        const unsigned int length = data->getLength();
        // As in splitText, the highest offset lies one past the permitted end. The count runs from
        // 0 to 3 and may reach beyond the data: offset 2 and count 3 on 3 units affect just the
        // last one.
        const unsigned int offset = static_cast<unsigned int>(below(length + 2));
        const unsigned int count = static_cast<unsigned int>(below(4));
        what = name(data) + " '" + data->getData().toUTF8() + "' ";
        switch (below(4)) {
            case 0:
                what += "appendData";
                data->appendData(someText());
                break;
            case 1:
                what += "insertData at " + std::to_string(offset);
                data->insertData(offset, someText());
                break;
            case 2:
                what += "deleteData " + std::to_string(offset) + "+" + std::to_string(count);
                data->deleteData(offset, count);
                break;
            default:
                what += "replaceData " + std::to_string(offset) + "+" + std::to_string(count);
                data->replaceData(offset, count, someText());
                break;
        }
    }

    // Returns null when there is no element to take attributes from. If the document has no
    // document type, the choice falls through to an element.
    OvrinNamedNodeMap* someMap() {
        if (chance(10)) {
            OvrinDocumentType* doctype = m_bridge.getDoctype();
            if (doctype != nullptr) {
                // Read-only: every change is refused.
                return const_cast<OvrinNamedNodeMap*>(chance(50) ? doctype->getEntities()
                                                                 : doctype->getNotations());
            }
        }
        OvrinElement* element = someElement();
        return element == nullptr ? nullptr
                                  : const_cast<OvrinNamedNodeMap*>(element->getAttributes());
    }

    void namedMap(std::string& what) {
        OvrinNamedNodeMap* map = someMap();
        if (map == nullptr) {
            return;
        }
        switch (below(4)) {
            case 0: {
                bool byNamespace = false;
                OvrinAttr* attribute = someAttributeNode(byNamespace);
                what = "setNamedItem" + std::string(byNamespace ? "NS " : " ") + name(attribute);
                // The replaced attribute, if any, is returned and recorded; keep() ignores the
                // null of a plain addition.
                keep(byNamespace ? map->setNamedItemNS(attribute) : map->setNamedItem(attribute));
                break;
            }
            case 1: {
                const OvrinNode* present =
                    map->getLength() > 0
                        ? map->item(static_cast<unsigned int>(below(map->getLength())))
                        : nullptr;
                // Prefers the name of an item that is present, so most removals from a filled map
                // succeed. The other names may be absent or malformed.
                const OvrinDOMString item =
                    chance(70) && present != nullptr ? present->getNodeName() : attributeName();
                what = "removeNamedItem " + item.toUTF8();
                keep(map->removeNamedItem(item));
                break;
            }
            case 2: {
                const QualifiedName q = namespacedName();
                what = "removeNamedItemNS " + std::string(q.uri) + " " + q.local;
                keep(map->removeNamedItemNS(OvrinDOMString(q.uri), OvrinDOMString(q.local)));
                break;
            }
            // Offers the map nodes of other kinds too, such as elements or text, which do not
            // belong in an attribute map.
            default: {
                OvrinNode* node = pick(m_all);
                what = "setNamedItem of any node " + name(node);
                keep(map->setNamedItem(node));
                break;
            }
        }
    }

    // Unlike insertBefore, this inserts a new node each time, so the tree keeps gaining nodes that
    // the bridge has not seen in it before.
    void insertNewNode(std::string& what) {
        OvrinNode* node = makeNode();
        keep(node);
        OvrinNode* parent = pick(m_containers);
        OvrinNode* reference = chance(40) ? nullptr : referenceFor(parent);
        what =
            "new " + name(node) + " inserted into " + name(parent) + " before " + name(reference);
        EXPECT_EQ(parent->insertBefore(node, reference), node);
    }

    void cloneNode(std::string& what) {
        OvrinNode* node = pick(m_all);
        // The document itself is not cloned. The limit holds back doubling: copying a root with
        // 250 nodes below it into the tree gives about 500, and then no more clones are made until
        // the tree has shrunk to 300 or fewer.
        if (node == &m_bridge || m_treeSize > 300) {
            return;
        }
        const bool deep = chance(60);
        what = std::string(deep ? "deep " : "shallow ") + "cloneNode(" + name(node) + ")";
        OvrinNode* clone = node->cloneNode(deep);
        ASSERT_NE(clone, nullptr);
        keep(clone);
        if (chance(70)) {
            OvrinNode* parent = pick(m_containers);
            what += " appended to " + name(parent);
            // The clone already exists and is recorded, so the baseline is taken again and
            // includes it; only the append may be refused from here on.
            checkpoint();
            parent->appendChild(clone);
        }
    }

    void setPrefix(std::string& what) {
        // The pool is tested before someElement() is used, because the node is used below without
        // a null check.
        OvrinNode* node = chance(70) && !m_elements.empty() ? static_cast<OvrinNode*>(someElement())
                                                            : pick(m_all);
        // "1bad" begins with a digit and is no valid XML name, so it exercises the refusal.
        static const char* const s_prefixes[] = {"m", "other", "", "xml", "1bad"};
        const OvrinDOMString prefix(s_prefixes[below(5)]);
        what = "setPrefix(" + name(node) + ", " + prefix.toUTF8() + ")";
        node->setPrefix(prefix);
    }

    void setProcessingData(std::string& what) {
        // Collected on demand from m_all, since no other operation needs a pool of processing
        // instructions.
        std::vector<OvrinProcessingInstruction*> instructions;
        for (OvrinNode* node : m_all) {
            if (node->getNodeType() == OvrinNode::PROCESSING_INSTRUCTION_NODE) {
                instructions.push_back(static_cast<OvrinProcessingInstruction*>(node));
            }
        }
        OvrinProcessingInstruction* instruction = pick(instructions);
        if (instruction == nullptr) {
            return;
        }
        what = "setData(" + name(instruction) + ")";
        instruction->setData(someText());
    }

    BrenicDocumentBridge& m_bridge;
    std::mt19937 m_random;
    // Grows over the whole life of the object, unlike the pools below, which are emptied and
    // refilled at each step.
    std::vector<OvrinNode*> m_loose;
    std::vector<OvrinNode*> m_all;
    std::vector<OvrinNode*> m_containers;
    std::vector<OvrinElement*> m_elements;
    std::vector<OvrinAttr*> m_attributes;
    std::vector<OvrinCharacterData*> m_characterData;
    std::vector<OvrinText*> m_texts;
    std::size_t m_treeSize = 0;
    std::function<void()> m_checkpoint;
};

// The Brenic side of the document and of every loose node, for checking that
// a refused modification changed nothing.
std::vector<std::string> brenicSnapshot(const BrenicDocumentBridge& bridge,
                                        const std::vector<OvrinNode*>& loose) {
    // A loose node that is back in the tree is described twice. That does no harm as long as two
    // snapshots are taken with the same list in the same order; with different lists, they would
    // differ even if no node had changed.
    std::vector<std::string> lines = describeBrenic(bridge.getBrenicDocument()).lines;
    for (const OvrinNode* node : loose) {
        const std::vector<std::string> more = describeBrenic(bridge.mapNode(node)).lines;
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

// The seeds of the random sequences; BRIDGE_TEST_SEED=N runs only seed N.
std::vector<unsigned> seeds() {
    if (const char* chosen = std::getenv("BRIDGE_TEST_SEED")) {
        // strtoul gives 0 for text that does not begin with a number, so such a setting runs seed
        // 0 and not the default seeds.
        return {static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))};
    }
    return {11, 29, 47};
}

// Steps for each seed, so the three default seeds make 120 steps for each fixture and mode.
constexpr int kSteps = 40;

TEST_P(BridgeDifferentialTest, RandomModificationsKeepTheBridgeTrue) {
    for (const unsigned seed : seeds()) {
        // GoogleTest has already called this once. The further call gives each seed an unmodified
        // document and a new bridge, so a seed fails in the same way when it is run alone.
        SetUp();
        SCOPED_TRACE("seed " + std::to_string(seed) +
                     " (rerun with BRIDGE_TEST_SEED=" + std::to_string(seed) + ")");
        // Lives for one seed only, so its node pointers are gone before the next SetUp() replaces
        // the bridge.
        RandomModifier modifier(*bridge, seed);
        std::vector<OvrinNode*> looseBefore;
        std::vector<std::string> before;
        // Runs inside step() and overwrites the baseline taken ahead of it, so that the handler
        // below compares with the state just before the refused call.
        modifier.setCheckpoint([&] {
            looseBefore = modifier.looseNodes();
            before = brenicSnapshot(*bridge, looseBefore);
        });
        int refused = 0;
        for (int step = 0; step < kSteps; ++step) {
            std::string what = "nothing";
            // The baseline for operations that make a single change and set no checkpoint of their
            // own.
            looseBefore = modifier.looseNodes();
            before = brenicSnapshot(*bridge, looseBefore);
            try {
                modifier.step(what);
            } catch (const OvrinDOMException& e) {
                ++refused;
                // Uses the list saved with the baseline and not the current one. The step may have
                // recorded a new node before it was refused, and the extra lines would look like a
                // change.
                const std::string change =
                    firstDifference(before, brenicSnapshot(*bridge, looseBefore));
                ASSERT_TRUE(change.empty())
                    << "step " << step << ": " << what << " failed with " << e.getExceptionCode()
                    << " but changed the Brenic tree: " << change;
            }
            // Also runs after a refusal: the check above looks at the Brenic side alone, while
            // this one finds bridge links that were changed before the exception.
            ASSERT_TRUE(bridgeMatchesBrenic(*bridge, modifier.looseNodes()))
                << "after step " << step << ": " << what;
        }
        // Both outcomes must have been exercised for the sequence to mean much.
        EXPECT_GT(refused, 0);
        // Together with the check above, this demands between 1 and 39 refusals in 40 steps. A
        // change to the operations or their odds can break it without the bridge being at fault.
        EXPECT_LT(refused, kSteps);
        // Rebuilds from the modified Brenic tree in all modes, to show that the bridge can be set
        // up again from the state the random steps left. Only the document is compared here,
        // without the loose nodes.
        bridge->rebuildBridge();
        EXPECT_TRUE(bridge->isIndexed());
        ASSERT_TRUE(bridgeMatchesBrenic(*bridge)) << "after rebuildBridge";
    }
}

// Runs each TEST_P of the fixture class once for each case, with caseName supplying the last part
// of the test's name.
INSTANTIATE_TEST_SUITE_P(EveryFixtureAndMode, BridgeDifferentialTest,
                         ::testing::ValuesIn(allCases()), caseName);

}  // namespace
