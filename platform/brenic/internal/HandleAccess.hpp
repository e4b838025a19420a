/*
 * Gathers in one place the conversions between handles and implementation pointers, together with
 * the reference counting that goes with them. The makers wrap a pointer without checking the
 * node's type, while ifType() checks it on the way back. References are counted on the storage of
 * the node's document, not on the node.
 */
#pragma once

// HandleAccess: how the model makes handles from implementation pointers and
// reads them back (the handle classes make it a friend).

#include "platform/brenic/DOM_CDATASection.hpp"
#include "platform/brenic/DOM_Comment.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentFragment.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_EntityReference.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/DOM_Notation.hpp"
#include "platform/brenic/DOM_ProcessingInstruction.hpp"
#include "platform/brenic/DOM_Text.hpp"
#include "platform/brenic/internal/DocumentImpl.hpp"

struct HandleAccess {
    static NodeImpl* impl(const DOM_Node& n) noexcept { return n.m_impl; }
    static DOM_Node node(NodeImpl* n) noexcept { return DOM_Node(n); }
    // The cast is unchecked, so the caller must already know that the node is an element; a null
    // pointer stays null. The same holds for the other makers that cast.
    static DOM_Element element(NodeImpl* n) noexcept {
        return DOM_Element(static_cast<ElementImpl*>(n));
    }
    static DOM_Attr attr(NodeImpl* n) noexcept { return DOM_Attr(static_cast<AttrImpl*>(n)); }
    static DOM_Text text(NodeImpl* n) noexcept { return DOM_Text(static_cast<TextImpl*>(n)); }
    // CDATA sections and plain text share TextImpl; only the handle class differs.
    static DOM_CDATASection cdata(NodeImpl* n) noexcept {
        return DOM_CDATASection(static_cast<TextImpl*>(n));
    }
    static DOM_Comment comment(NodeImpl* n) noexcept { return DOM_Comment(n); }
    static DOM_Document document(NodeImpl* n) noexcept { return DOM_Document(n); }
    static DOM_DocumentType doctype(NodeImpl* n) noexcept { return DOM_DocumentType(n); }
    static DOM_DocumentFragment fragment(NodeImpl* n) noexcept { return DOM_DocumentFragment(n); }
    static DOM_EntityReference entityReference(NodeImpl* n) noexcept {
        return DOM_EntityReference(n);
    }
    static DOM_ProcessingInstruction processingInstruction(NodeImpl* n) noexcept {
        return DOM_ProcessingInstruction(n);
    }
    static DOM_NodeList list(NodeImpl* n, ElementListImpl* filter) noexcept {
        return DOM_NodeList(n, filter);
    }
    static DOM_NamedNodeMap map(NodeImpl* n, DOM_NamedNodeMap::Kind kind) noexcept {
        return DOM_NamedNodeMap(n, kind);
    }
    // The implementation pointer of `n` when its node type is `a` or `b`,
    // else null.
    static NodeImpl* ifType(const DOM_Node& n, short a, short b = 0) noexcept {
        // No DOM node type is 0, so leaving out b tests for a alone. With a = 3 and b = 4, text
        // and CDATA sections both pass and an element gives null. A null handle also gives null.
        NodeImpl* p = n.m_impl;
        return (p && (p->m_type == a || p->m_type == b)) ? p : nullptr;
    }
};

// Takes or drops the reference a handle holds on a node's document.
inline void retainNode(NodeImpl* n) noexcept {
    // An empty handle has no document, so there is nothing to count.
    if (n) {
        storageOf(n)->addRef();
    }
}
// Must balance one earlier retainNode(). This may drop the last reference, so the caller must not
// use the node afterwards unless it holds another one.
inline void releaseNode(NodeImpl* n) noexcept {
    if (n) {
        storageOf(n)->release();
    }
}
