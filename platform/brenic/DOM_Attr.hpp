#pragma once

// DOM_Attr: the handle of an attribute node.
//
// An attribute's value is its children (text and entity references);
// getValue flattens them and setValue replaces them by one text node. An
// attribute belongs to at most one element at a time (its owner element).
// Ownership and thread-safety as for DOM_Node.

#include "platform/brenic/DOM_Node.hpp"

class AttrImpl;
class DOM_Element;

class BRENIC_EXPORT DOM_Attr : public DOM_Node {
public:
    DOM_Attr() noexcept = default;
    DOM_Attr(const DOM_Attr& other) noexcept = default;
    DOM_Attr(DOM_Attr&& other) noexcept = default;
    DOM_Attr& operator=(const DOM_Attr& other) noexcept = default;
    DOM_Attr& operator=(DOM_Attr&& other) noexcept = default;
    ~DOM_Attr() = default;
    // The node as an attribute; null if it is of another kind.
    explicit DOM_Attr(const DOM_Node& node);

    DOMString getName() const;
    // False only for an attribute that a DTD default supplied.
    bool getSpecified() const;
    DOMString getValue() const;
    void setValue(const DOMString& value);
    DOM_Element getOwnerElement() const;

protected:
    explicit DOM_Attr(AttrImpl* impl) noexcept;

    friend struct HandleAccess;
};
