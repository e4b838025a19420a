#pragma once

// BrenicDOM_TextHack: a DOM_Text handle that makes public its implementation
// pointer and its constructor from one, and fetches the node's names, value
// and data as owning DOMString values (the text bridge pools the borrowed
// views of DOM_Node instead, which take no reference). It adds no data and no virtual operations:
// it has exactly the layout of DOM_Text.
//
// Ownership: as for any handle, the object holds one reference on the node's
// document; getImpl() reads the pointer and takes no reference.
// Thread-safety: as for DOM_Text.

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/DOM_Text.hpp"

class TextImpl;

class BRENICLIAISON_EXPORT BrenicDOM_TextHack : public DOM_Text {
public:
    // A handle on `impl`, taking a reference as any handle does; a null
    // handle for null.
    explicit BrenicDOM_TextHack(TextImpl* impl = nullptr);
    // A handle on the text node that `text` holds.
    explicit BrenicDOM_TextHack(const DOM_Text& text);
    // Takes over the reference of `text`, which is left null.
    explicit BrenicDOM_TextHack(DOM_Text&& text) noexcept;
    BrenicDOM_TextHack(const BrenicDOM_TextHack& other);
    BrenicDOM_TextHack(BrenicDOM_TextHack&& other) noexcept;
    BrenicDOM_TextHack& operator=(const BrenicDOM_TextHack& other);
    ~BrenicDOM_TextHack();

    // This handle's implementation pointer (null for a null handle).
    TextImpl* getImpl() const;
    // The implementation pointer of any DOM_Text handle, without a check and
    // without taking a reference.
    static TextImpl* getImpl(const DOM_Text& text);

    DOMString getNodeNameImpl() const;
    DOMString getNodeValueImpl() const;
    DOMString getNamespaceURIImpl() const;
    DOMString getLocalNameImpl() const;
    DOMString getPrefixImpl() const;
    DOMString getDataImpl() const;
};
