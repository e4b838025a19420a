/*
 * Both trees are flattened into parallel lists of lines and nodes, and the first check that finds
 * a difference leaves its message in `problem`, which stops the checks after it. Lines are
 * compared first because the identity check pairs nodes by index and needs lists that already
 * agree. The document's tree is handled before the loose ones, whose order check reuses the
 * document-order list gathered from it.
 */
#include "BridgeComparison.hpp"

#include <string>

#include "TreeDescription.hpp"
#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinAttr.hpp"
#include "platform/brenic/DOM_Attr.hpp"

namespace bridge_test {

namespace {

// Each bridge node maps back to the Brenic node on its line, and that Brenic
// node forward to the same bridge. The document itself is skipped: whether
// the node map holds it depends on the mode.
std::string checkIdentity(const BrenicDocumentBridge& bridge, const BrenicDescription& brenic,
                          const BridgeDescription& interface) {
    // The index runs over the bridge side only, so `brenic.nodes` and `brenic.lines` must be at
    // least as long.
    for (std::size_t i = 0; i < interface.nodes.size(); ++i) {
        if (interface.nodes[i] == &bridge) {
            continue;
        }
        if (!(bridge.mapNode(interface.nodes[i]) == brenic.nodes[i])) {
            return "the bridge on line " + std::to_string(i) + " (" + brenic.lines[i] +
                   ") maps back to another Brenic node";
        }
        if (bridge.mapNode(brenic.nodes[i]) != interface.nodes[i]) {
            return "the Brenic node on line " + std::to_string(i) + " (" + brenic.lines[i] +
                   ") maps to another bridge";
        }
    }
    return "";
}

// An attribute has a null parent even while it is set on an element, so only its owner element
// tells whether it is attached.
bool isLoose(const DOM_Node& node) {
    if (node.getNodeType() == DOM_Node::ATTRIBUTE_NODE) {
        return DOM_Attr(node).getOwnerElement().isNull();
    }
    return node.getParentNode().isNull();
}

}  // namespace

void PrintTo(const BridgeMode& mode, std::ostream* out) {
    *out << mode.name << " mode";
}

const std::vector<BridgeMode>& allBridgeModes() {
    static const std::vector<BridgeMode> s_modes = {
        {"mapping", false, false}, {"build", false, true}, {"threadsafe", true, true}};
    return s_modes;
}

::testing::AssertionResult bridgeMatchesBrenic(const BrenicDocumentBridge& bridge,
                                               const std::vector<OvrinNode*>& looseRoots) {
    DescriptionOptions options;
    // Order numbers are compared only while the bridge reports an index.
    options.indexed = bridge.isIndexed();
    options.elementLists = true;
    const DOM_Document document = bridge.getBrenicDocument();
    const BrenicDescription brenic = describeBrenic(document, options);
    const BridgeDescription interface = describeBridge(bridge, bridge, options);
    std::string problem = firstDifference(brenic.lines, interface.lines);
    if (problem.empty()) {
        problem = checkIdentity(bridge, brenic, interface);
    }
    if (problem.empty()) {
        problem = checkDocumentOrder(interface.documentOrder, 24);
    }
    for (std::size_t r = 0; problem.empty() && r < looseRoots.size(); ++r) {
        const DOM_Node root = bridge.mapNode(looseRoots[r]);
        // A root attached by now is no tree of its own, so callers may pass the same list before
        // and after an insertion.
        if (!isLoose(root)) {
            continue;
        }
        // The options set above are not passed on here.
        const BrenicDescription brenicRoot = describeBrenic(root);
        const BridgeDescription interfaceRoot = describeBridge(*looseRoots[r], bridge);
        problem = firstDifference(brenicRoot.lines, interfaceRoot.lines);
        if (problem.empty()) {
            problem = checkIdentity(bridge, brenicRoot, interfaceRoot);
        }
        if (problem.empty()) {
            problem = checkOrderAgainstLoose(interface.documentOrder, *looseRoots[r], 6);
        }
        if (!problem.empty()) {
            // `problem` was empty when this pass began, so the prefix names the root that failed.
            problem =
                "in the loose tree of '" + looseRoots[r]->getNodeName().toUTF8() + "': " + problem;
        }
    }
    if (!problem.empty()) {
        return ::testing::AssertionFailure() << problem;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace bridge_test
