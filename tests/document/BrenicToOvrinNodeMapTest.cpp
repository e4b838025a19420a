#include "document/BrenicToOvrinNodeMap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bridges/BrenicDOM_NodeHack.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Element.hpp"

namespace {

// The map never looks at a bridge node, so distinct addresses stand in for
// bridge nodes here.
class NodeMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc = DOM_Document::createDocument();
        DOM_Element root = m_doc.createElement(u"root");
        m_doc.appendChild(root);
        m_nodes.push_back(m_doc);
        m_nodes.push_back(root);
        for (const DOMChar* name : {u"a", u"b", u"c", u"d"}) {
            DOM_Element child = m_doc.createElement(name);
            root.appendChild(child);
            m_nodes.push_back(child);
        }
    }

    OvrinNode* bridge(int index) { return reinterpret_cast<OvrinNode*>(&m_bridgeTokens[index]); }

    // Associates node i with bridge i for every node.
    void associateAll(BrenicToOvrinNodeMap& map) {
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            map.addAssociation(m_nodes[i], bridge(static_cast<int>(i)));
        }
    }

    // Checks every node's association in both directions, or its absence.
    void expectAll(const BrenicToOvrinNodeMap& map, bool associated) {
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            SCOPED_TRACE(i);
            OvrinNode* const expected = associated ? bridge(static_cast<int>(i)) : nullptr;
            NodeImpl* const impl = BrenicDOM_NodeHack::getImpl(m_nodes[i]);
            EXPECT_EQ(map.getNode(m_nodes[i]), expected);
            EXPECT_EQ(map.getNode(impl), expected);
            EXPECT_EQ(map.getNodeImpl(bridge(static_cast<int>(i))), associated ? impl : nullptr);
            const DOM_Node back =
                map.getNode(static_cast<const OvrinNode*>(bridge(static_cast<int>(i))));
            EXPECT_TRUE(associated ? back == m_nodes[i] : back.isNull());
        }
    }

    DOM_Document m_doc;
    std::vector<DOM_Node> m_nodes;
    long m_bridgeTokens[16] = {};
};

TEST_F(NodeMapTest, EmptyMapFindsNothingInEitherDirection) {
    const BrenicToOvrinNodeMap map;
    expectAll(map, false);
    EXPECT_EQ(map.getNode(static_cast<NodeImpl*>(nullptr)), nullptr);
    EXPECT_EQ(map.getNode(DOM_Node()), nullptr);
}

TEST_F(NodeMapTest, AssociationsAreFoundInBothDirections) {
    BrenicToOvrinNodeMap map;
    associateAll(map);
    expectAll(map, true);
    // A node that was never associated, in a tree with associated ones.
    DOM_Element stranger = m_doc.createElement(u"stranger");
    EXPECT_EQ(map.getNode(stranger), nullptr);
    EXPECT_EQ(map.getNode(BrenicDOM_NodeHack::getImpl(stranger)), nullptr);
    // A bridge that is in no association.
    EXPECT_EQ(map.getNodeImpl(bridge(15)), nullptr);
    EXPECT_TRUE(map.getNode(static_cast<const OvrinNode*>(bridge(15))).isNull());
}

TEST_F(NodeMapTest, AnotherHandleOnTheSameNodeFindsTheSameBridge) {
    BrenicToOvrinNodeMap map;
    associateAll(map);
    // Handles reached by navigation are new handle objects on the same nodes.
    const DOM_Node root = m_doc.getFirstChild();
    EXPECT_EQ(map.getNode(root), bridge(1));
    EXPECT_EQ(map.getNode(root.getFirstChild()), bridge(2));
    EXPECT_EQ(map.getNode(root.getLastChild()), bridge(5));
    EXPECT_EQ(map.getNode(root.getParentNode()), bridge(0));
}

TEST_F(NodeMapTest, RepeatedKeyKeepsTheFirstAssociation) {
    BrenicToOvrinNodeMap map;
    associateAll(map);
    const DOM_Node root = m_doc.getFirstChild();  // another handle, same key
    map.addAssociation(root, bridge(10));
    map.addAssociation(m_nodes[2], bridge(11));
    expectAll(map, true);
    EXPECT_EQ(map.getNodeImpl(bridge(10)), nullptr);
    EXPECT_TRUE(map.getNode(static_cast<const OvrinNode*>(bridge(11))).isNull());
}

TEST_F(NodeMapTest, NullHandleOrNullBridgeRecordsNothing) {
    BrenicToOvrinNodeMap map;
    map.addAssociation(DOM_Node(), bridge(9));
    map.addAssociation(m_nodes[1], nullptr);
    EXPECT_EQ(map.getNode(DOM_Node()), nullptr);
    EXPECT_EQ(map.getNodeImpl(bridge(9)), nullptr);
    EXPECT_EQ(map.getNodeImpl(static_cast<const OvrinNode*>(nullptr)), nullptr);
    // The real association can still be made afterwards.
    map.addAssociation(m_nodes[1], bridge(1));
    EXPECT_EQ(map.getNode(m_nodes[1]), bridge(1));
}

TEST_F(NodeMapTest, ReverseLookupOfABridgeUnderTwoKeysGivesTheLowestAddress) {
    BrenicToOvrinNodeMap map;
    std::vector<NodeImpl*> impls;
    for (const DOM_Node& node : m_nodes) {
        map.addAssociation(node, bridge(7));
        impls.push_back(BrenicDOM_NodeHack::getImpl(node));
    }
    const auto lowest = std::min_element(impls.begin(), impls.end(), [](NodeImpl* a, NodeImpl* b) {
        return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
    });
    EXPECT_EQ(map.getNodeImpl(bridge(7)), *lowest);
}

// The reverse index is made by the first reverse lookup, from the ordered
// map, and kept up to date afterwards. Wherever that first lookup falls in
// the same sequence of changes, every answer at the end is the same.
TEST_F(NodeMapTest, TheReverseIndexAnswersAlikeWheneverItIsMade) {
    int contexts[6] = {};
    struct Answers {
        std::vector<NodeImpl*> impls;
        std::vector<void*> contexts;
        std::vector<OvrinNode*> forward;
        bool operator==(const Answers& other) const {
            return impls == other.impls && contexts == other.contexts && forward == other.forward;
        }
    };
    // The changes: bridge 7 under two keys, a repeated key, a removal, and
    // associations after the removal. `firstLookupAt` is the step before
    // which the first reverse lookup happens (6: none until the end). A copy
    // taken right after that lookup carries the index with it; the steps
    // left are made on both, and both must end with the same answers.
    using Step = std::function<void(BrenicToOvrinNodeMap&)>;
    const std::vector<Step> steps = {
        [&](BrenicToOvrinNodeMap& m) { m.addAssociation(m_nodes[3], bridge(7), &contexts[3]); },
        [&](BrenicToOvrinNodeMap& m) { m.addAssociation(m_nodes[1], bridge(7), &contexts[1]); },
        [&](BrenicToOvrinNodeMap& m) { m.addAssociation(m_nodes[2], bridge(2), &contexts[2]); },
        [&](BrenicToOvrinNodeMap& m) { m.addAssociation(m_nodes[2], bridge(9), &contexts[0]); },
        [&](BrenicToOvrinNodeMap& m) { m.removeAssociation(bridge(2)); },
        [&](BrenicToOvrinNodeMap& m) { m.addAssociation(m_nodes[4], bridge(4), &contexts[4]); },
    };
    auto answersOf = [&](const BrenicToOvrinNodeMap& map) {
        Answers answers;
        for (int b : {1, 2, 4, 7, 9}) {
            answers.impls.push_back(map.getNodeImpl(bridge(b)));
            answers.contexts.push_back(map.getContext(bridge(b)));
        }
        for (const DOM_Node& node : m_nodes) {
            answers.forward.push_back(map.getNode(node));
        }
        return answers;
    };
    auto run = [&](int firstLookupAt) {
        BrenicToOvrinNodeMap map;
        std::unique_ptr<BrenicToOvrinNodeMap> copy;
        for (int step = 0; step < static_cast<int>(steps.size()); ++step) {
            if (step == firstLookupAt) {
                EXPECT_EQ(map.getContext(bridge(15)), nullptr);
                copy.reset(new BrenicToOvrinNodeMap(map));
            }
            steps[step](map);
            if (copy) {
                steps[step](*copy);
            }
        }
        const Answers answers = answersOf(map);
        if (copy) {
            EXPECT_TRUE(answersOf(*copy) == answers);
        }
        return answers;
    };
    const Answers late = run(6);
    for (int at = 0; at < 6; ++at) {
        SCOPED_TRACE(at);
        EXPECT_TRUE(run(at) == late);
    }
    // And those answers are the right ones.
    NodeImpl* const impl1 = BrenicDOM_NodeHack::getImpl(m_nodes[1]);
    NodeImpl* const impl3 = BrenicDOM_NodeHack::getImpl(m_nodes[3]);
    const bool firstIsLower =
        reinterpret_cast<std::uintptr_t>(impl1) < reinterpret_cast<std::uintptr_t>(impl3);
    EXPECT_EQ(late.impls[3], firstIsLower ? impl1 : impl3);
    EXPECT_EQ(late.contexts[3], firstIsLower ? &contexts[1] : &contexts[3]);
    EXPECT_EQ(late.impls[1], nullptr);  // bridge 2 was removed
    EXPECT_EQ(late.impls[4], nullptr);  // bridge 9's key was taken
    EXPECT_EQ(late.contexts[2], &contexts[4]);
    EXPECT_EQ(late.forward[2], nullptr);
    EXPECT_EQ(late.forward[4], bridge(4));
}

TEST_F(NodeMapTest, HandleToPointerDoesNotConsultTheMap) {
    const BrenicToOvrinNodeMap map;
    EXPECT_EQ(map.getNodeImpl(m_nodes[3]), BrenicDOM_NodeHack::getImpl(m_nodes[3]));
    EXPECT_NE(map.getNodeImpl(m_nodes[3]), nullptr);
    EXPECT_EQ(map.getNodeImpl(DOM_Node()), nullptr);
}

TEST_F(NodeMapTest, ClearForgetsEverythingAndAcceptsNewAssociations) {
    BrenicToOvrinNodeMap map;
    associateAll(map);
    map.clear();
    expectAll(map, false);
    // After clear() a node may be associated with another bridge.
    map.addAssociation(m_nodes[0], bridge(12));
    EXPECT_EQ(map.getNode(m_nodes[0]), bridge(12));
    EXPECT_EQ(map.getNodeImpl(bridge(12)), BrenicDOM_NodeHack::getImpl(m_nodes[0]));
}

TEST_F(NodeMapTest, CopiesAndAssignmentsAreIndependent) {
    BrenicToOvrinNodeMap source;
    source.addAssociation(m_nodes[0], bridge(0));
    source.addAssociation(m_nodes[1], bridge(1));

    BrenicToOvrinNodeMap copied(source);
    BrenicToOvrinNodeMap assigned;
    assigned.addAssociation(m_nodes[5], bridge(13));  // replaced by the assignment
    assigned = source;
    EXPECT_EQ(assigned.getNode(m_nodes[5]), nullptr);

    source.addAssociation(m_nodes[2], bridge(2));
    copied.addAssociation(m_nodes[3], bridge(3));
    assigned.addAssociation(m_nodes[4], bridge(4));

    struct Expectation {
        const char* name;
        const BrenicToOvrinNodeMap& map;
        std::vector<bool> has;  // per node 0..5
    };
    const std::vector<Expectation> expectations = {
        {"source", source, {true, true, true, false, false, false}},
        {"copy", copied, {true, true, false, true, false, false}},
        {"assigned", assigned, {true, true, false, false, true, false}},
    };
    for (const Expectation& e : expectations) {
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            SCOPED_TRACE(std::string(e.name) + " node " + std::to_string(i));
            OvrinNode* const expected = e.has[i] ? bridge(static_cast<int>(i)) : nullptr;
            EXPECT_EQ(e.map.getNode(m_nodes[i]), expected);
            EXPECT_EQ(e.map.getNodeImpl(bridge(static_cast<int>(i))) != nullptr, e.has[i]);
        }
    }

    // Assigning a map to itself changes nothing.
    BrenicToOvrinNodeMap& alias = source;
    source = alias;
    EXPECT_EQ(source.getNode(m_nodes[2]), bridge(2));
    EXPECT_EQ(source.getNode(m_nodes[0]), bridge(0));
}

}  // namespace

// Enough keys for a tree three levels deep, added in ascending, descending
// and shuffled order of their addresses (with repeats that must be
// ignored), copied, then removed in shuffled order down to none (which
// splits, refills, merges and drops nodes at every level): after each stage
// the map agrees in both directions with a plain ordered map of the same
// associations, and addresses between the keys find nothing.
TEST(NodeMapManyKeysTest, AgreesWithAnOrderedMapWhateverTheOrderOfChanges) {
    DOM_Document document = DOM_Document::createDocument();
    constexpr std::size_t kKeys = 20000;
    std::vector<DOM_Node> nodes;
    for (std::size_t i = 0; i < kKeys; ++i) {
        nodes.push_back(document.createElement(u"e"));
    }
    std::sort(nodes.begin(), nodes.end(), [](const DOM_Node& left, const DOM_Node& right) {
        return reinterpret_cast<std::uintptr_t>(BrenicDOM_NodeHack::getImpl(left)) <
               reinterpret_cast<std::uintptr_t>(BrenicDOM_NodeHack::getImpl(right));
    });
    std::vector<long> tokens(2 * kKeys);
    const auto bridge = [&](std::size_t i) { return reinterpret_cast<OvrinNode*>(&tokens[i]); };
    const auto impl = [&](std::size_t i) { return BrenicDOM_NodeHack::getImpl(nodes[i]); };

    const auto expectAgreement = [&](const BrenicToOvrinNodeMap& map,
                                     const std::map<std::size_t, OvrinNode*>& model) {
        ASSERT_EQ(map.size(), model.size());
        for (std::size_t i = 0; i < kKeys; ++i) {
            const auto found = model.find(i);
            OvrinNode* const expected = found == model.end() ? nullptr : found->second;
            ASSERT_EQ(map.getNode(nodes[i]), expected) << "key " << i;
            ASSERT_EQ(map.getNodeImpl(bridge(i)), expected != nullptr ? impl(i) : nullptr)
                << "bridge " << i;
            const std::uintptr_t between = reinterpret_cast<std::uintptr_t>(impl(i)) + 1;
            ASSERT_EQ(map.getNode(reinterpret_cast<NodeImpl*>(between)), nullptr);
        }
    };

    std::mt19937 random(7);
    std::vector<std::size_t> shuffled(kKeys);
    for (std::size_t i = 0; i < kKeys; ++i) {
        shuffled[i] = i;
    }
    const std::vector<std::size_t> descending(shuffled.rbegin(), shuffled.rend());
    const std::vector<std::size_t> ascending = shuffled;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    const std::vector<std::size_t>& shuffledOrder = shuffled;
    for (const std::vector<std::size_t>* order : {&ascending, &descending, &shuffledOrder}) {
        SCOPED_TRACE(order == &ascending    ? "ascending"
                     : order == &descending ? "descending"
                                            : "shuffled");
        BrenicToOvrinNodeMap map;
        std::map<std::size_t, OvrinNode*> model;
        for (std::size_t n = 0; n < kKeys; ++n) {
            const std::size_t i = (*order)[n];
            map.addAssociation(nodes[i], bridge(i));
            model[i] = bridge(i);
            if (n % 7 == 0) {
                // A key already there keeps its first bridge.
                const std::size_t again = (*order)[n / 2];
                map.addAssociation(nodes[again], bridge(kKeys + again));
            }
        }
        expectAgreement(map, model);
        const BrenicToOvrinNodeMap copy(map);

        std::vector<std::size_t> removals = *order;
        std::shuffle(removals.begin(), removals.end(), random);
        for (std::size_t n = 0; n < kKeys; ++n) {
            map.removeAssociation(bridge(removals[n]));
            model.erase(removals[n]);
            ASSERT_EQ(map.getNode(nodes[removals[n]]), nullptr);
            if (n % 5000 == 4999 || n == kKeys - 100) {
                expectAgreement(map, model);
            }
        }
        expectAgreement(map, model);
        // The copy was left alone, and an emptied map takes new keys.
        std::map<std::size_t, OvrinNode*> full;
        for (std::size_t i = 0; i < kKeys; ++i) {
            full[i] = bridge(i);
        }
        expectAgreement(copy, full);
        map.addAssociation(nodes[3], bridge(3));
        EXPECT_EQ(map.getNode(nodes[3]), bridge(3));
    }
}
