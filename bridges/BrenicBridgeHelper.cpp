/*
 * Carries strings and edits from the node interface to a Brenic node and turns Brenic's DOM
 * exceptions into the bridge's own type. An edit converts its text, if it has any, makes one
 * Brenic call and rethrows a failure as a BrenicDOMException. The helper sees no navigator, so it
 * updates no bridge links and drops no stored ones; a caller whose edit changes the tree must
 * report that itself.
 */
#include "bridges/BrenicBridgeHelper.hpp"

#include "bridges/BrenicDOMException.hpp"
#include "platform/brenic/DOM_DOMException.hpp"

// Each guarded operation converts its strings and makes its Brenic call
// inside one try block, so the converted strings are released before the
// translated exception leaves.

const DOMString BrenicBridgeHelper::OvrinDOMStringToBrenicDOMString(const OvrinDOMString& string) {
    // c_str() is never null (an empty string gives the terminated empty
    // array); the count, not a terminator, decides how many units are taken.
    return DOMString(string.c_str(), string.length());
}

void BrenicBridgeHelper::setNodeValue(DOM_Node& node, const OvrinDOMString& value) {
    try {
        const DOMString brenicValue = OvrinDOMStringToBrenicDOMString(value);
        node.setNodeValue(brenicValue);
    } catch (const DOM_DOMException& exception) {
        // A new exception is built from the caught one instead of rethrowing it, so callers of the
        // node interface need not know Brenic's type. Other exceptions, such as a failed
        // allocation during conversion, pass through unchanged.
        throw BrenicDOMException(exception);
    }
}

void BrenicBridgeHelper::normalize(DOM_Node& node) {
    try {
        // Normalising can merge or remove text nodes, so bridge links into this subtree may be out
        // of date once it returns.
        node.normalize();
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

bool BrenicBridgeHelper::supports(const DOM_Node& node, const OvrinDOMString& feature,
                                  const OvrinDOMString& version) {
    // Both strings are converted outside any try block, because this query leaves exceptions as
    // they are.
    const DOMString brenicFeature = OvrinDOMStringToBrenicDOMString(feature);
    const DOMString brenicVersion = OvrinDOMStringToBrenicDOMString(version);
    return node.supports(brenicFeature, brenicVersion);
}

void BrenicBridgeHelper::setPrefix(DOM_Node& node, const OvrinDOMString& prefix) {
    try {
        const DOMString brenicPrefix = OvrinDOMStringToBrenicDOMString(prefix);
        node.setPrefix(brenicPrefix);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

const OvrinDOMString BrenicBridgeHelper::substringData(const DOM_CharacterData& node,
                                                       unsigned int offset, unsigned int count) {
    try {
        // The part must stay alive until the result has been built from its buffer. With data
        // "abcdef", offset 2 and count 3 the result is "cde".
        const DOMString part = node.substringData(offset, count);
        // Exactly length() units from the unterminated buffer; a null buffer
        // (length 0) gives the empty string.
        return OvrinDOMString(part.rawBuffer(), part.length());
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

void BrenicBridgeHelper::appendData(DOM_CharacterData& node, const OvrinDOMString& text) {
    try {
        const DOMString brenicText = OvrinDOMStringToBrenicDOMString(text);
        node.appendData(brenicText);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

void BrenicBridgeHelper::insertData(DOM_CharacterData& node, unsigned int offset,
                                    const OvrinDOMString& text) {
    try {
        // The text is converted before the node is touched, so a failed conversion leaves the data
        // as it was. Inserting "XY" at offset 2 of "abcd" gives "abXYcd".
        const DOMString brenicText = OvrinDOMStringToBrenicDOMString(text);
        node.insertData(offset, brenicText);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

void BrenicBridgeHelper::deleteData(DOM_CharacterData& node, unsigned int offset,
                                    unsigned int count) {
    try {
        // Deleting 2 units at offset 1 of "abcdef" leaves "adef".
        node.deleteData(offset, count);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}

void BrenicBridgeHelper::replaceData(DOM_CharacterData& node, unsigned int offset,
                                     unsigned int count, const OvrinDOMString& text) {
    try {
        const DOMString brenicText = OvrinDOMStringToBrenicDOMString(text);
        // One Brenic call does the whole replacement, so there is no point between a delete and an
        // insert at which this code could stop half done. Replacing 2 units at offset 1 of
        // "abcdef" with "X" gives "aXdef".
        node.replaceData(offset, count, brenicText);
    } catch (const DOM_DOMException& exception) {
        throw BrenicDOMException(exception);
    }
}
