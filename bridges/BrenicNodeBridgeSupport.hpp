#pragma once

// BrenicNodeBridgeSupport: the steps that several node bridges take alike.
//
// Each node bridge implements every operation of its interface itself, most
// of them in one line; the few that take more than one step and are the same
// for several kinds (refusing a child operation, a guarded Brenic call, a
// value change reported to the navigator) live here once, so that each
// bridge's body stays a single call. Internal to the node bridges.
//
// All operations are static; there are no instances. Thread-safety: as for
// the bridge and the Brenic node they are given.

#include "bridges/BrenicDOMException.hpp"
#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class BrenicBridgeNavigator;
class OvrinDocument;
class OvrinNode;

class BrenicNodeBridgeSupport {
public:
    BrenicNodeBridgeSupport() = delete;

    // Throws BrenicDOMException with HIERARCHY_REQUEST_ERR: the answer of the
    // kinds that can have no children to every child operation.
    [[noreturn]] static OvrinNode* refuseChildOperation();

    // A Brenic string of the code units before the string's first 0 unit
    // (empty, not null, for an empty string): how names, values and data go
    // to the Brenic operations that take them zero-terminated.
    static DOMString toTerminatedDOMString(const OvrinDOMString& string) {
        return DOMString(string.c_str());
    }

    // Runs `call` (a Brenic call with the conversion of its arguments) and
    // returns its result; a DOM_DOMException from it comes out as a
    // BrenicDOMException with the translated code. Nothing else is caught.
    template <class Call>
    static decltype(auto) translate(Call&& call) {
        try {
            return call();
        } catch (const DOM_DOMException& exception) {
            throw BrenicDOMException(exception);
        }
    }

    // The navigator's document bridge as the node interface's document.
    static OvrinDocument* getOwnerDocument(const BrenicBridgeNavigator& navigator);

    // Whether the navigator's document numbers its nodes in document order.
    static bool isIndexed(const BrenicBridgeNavigator& navigator);

    // Sets the node's value, then tells the navigator, which keeps the bridge
    // true to what the new value brought (an attribute's new children).
    static void setNodeValue(DOM_Node& node, const OvrinDOMString& value,
                             const BrenicBridgeNavigator& navigator);

    // Normalises the node's subtree, then tells the navigator, which drops or
    // relinks the bridges of the text nodes that were merged or removed.
    static void normalize(DOM_Node& node, const BrenicBridgeNavigator& navigator);
};
