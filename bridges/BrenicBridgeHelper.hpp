#pragma once

// BrenicBridgeHelper: what every bridge node needs between the two models.
//
// The string conversion from the node interface to Brenic keeps every code
// unit: it hands over the buffer and the exact length, so inner 0 units
// survive and an empty string becomes a Brenic string of length 0. The
// modifying operations (value, prefix, normalisation and the character-data
// edits) each make one Brenic call on the node given; a DOM_DOMException from
// that call comes out as a BrenicDOMException with the translated code, and
// the node is left as the Brenic call left it. Nothing else is caught.
// supports() translates nothing.
//
// All operations are static; there are no instances. Thread-safety: as for
// the Brenic nodes the operations are given.

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/DOM_CharacterData.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class BRENICLIAISON_EXPORT BrenicBridgeHelper {
public:
    BrenicBridgeHelper() = delete;

    // A Brenic string of exactly the string's code units.
    static const DOMString OvrinDOMStringToBrenicDOMString(const OvrinDOMString& string);

    static void setNodeValue(DOM_Node& node, const OvrinDOMString& value);

    static void normalize(DOM_Node& node);

    // Whether the Brenic node supports the feature in the version; whatever
    // the Brenic call throws passes through.
    static bool supports(const DOM_Node& node, const OvrinDOMString& feature,
                         const OvrinDOMString& version);

    static void setPrefix(DOM_Node& node, const OvrinDOMString& prefix);

    // The `count` code units from `offset`, as a new string that the caller
    // owns.
    static const OvrinDOMString substringData(const DOM_CharacterData& node, unsigned int offset,
                                              unsigned int count);

    static void appendData(DOM_CharacterData& node, const OvrinDOMString& text);

    static void insertData(DOM_CharacterData& node, unsigned int offset,
                           const OvrinDOMString& text);

    static void deleteData(DOM_CharacterData& node, unsigned int offset, unsigned int count);

    static void replaceData(DOM_CharacterData& node, unsigned int offset, unsigned int count,
                            const OvrinDOMString& text);
};
