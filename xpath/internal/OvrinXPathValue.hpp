// OvrinXPathValue: a value inside an evaluation, of one of the four types.
// A node-set is in document order without duplicates.
#pragma once

#include <string>
#include <vector>

class OvrinNode;

// Only the field that `type` selects carries the value; the factories leave the others at their
// defaults, so ofNumber(3) has `boolean` false and `nodes` empty.
struct OvrinXPathValue {
    enum Type { NODE_SET, BOOLEAN, NUMBER, STRING };

    static OvrinXPathValue ofBoolean(bool value) {
        OvrinXPathValue result;
        result.type = BOOLEAN;
        result.boolean = value;
        return result;
    }
    static OvrinXPathValue ofNumber(double value) {
        OvrinXPathValue result;
        result.type = NUMBER;
        result.number = value;
        return result;
    }
    static OvrinXPathValue ofString(std::u16string value) {
        OvrinXPathValue result;
        result.type = STRING;
        result.string = std::move(value);
        return result;
    }
    // Neither sorts nor removes duplicates: the caller must pass nodes already unique and in
    // document order.
    static OvrinXPathValue ofNodes(std::vector<const OvrinNode*> value) {
        OvrinXPathValue result;
        result.type = NODE_SET;
        result.nodes = std::move(value);
        return result;
    }

    // With these defaults, a value built without a factory is an empty node-set.
    Type type = NODE_SET;
    bool boolean = false;
    double number = 0;
    std::u16string string;
    // Not owned; the nodes must outlive their use through this value.
    std::vector<const OvrinNode*> nodes;
};
