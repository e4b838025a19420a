#pragma once

// TreeOps: the operations of the model on its node structs, shared by the
// handle classes and the builder. Every walk is iterative (no recursion on
// the depth of the tree). The checked operations throw DOM_DOMException.

#include "platform/brenic/DOMString.hpp"
#include "platform/brenic/internal/DOMStringAccess.hpp"
#include "platform/brenic/internal/DocumentImpl.hpp"

#include <string>
#include <string_view>

struct TreeOps {
    enum class CopyMode { Clone, Import };

    static bool isParentKind(short type) noexcept {
        return type == 1 || type == 2 || type == 5 || type == 6 || type == 9 || type == 11;
    }
    static NodeImpl* firstChild(const NodeImpl* n) noexcept {
        return isParentKind(n->m_type) ? static_cast<const ParentNodeImpl*>(n)->m_firstChild
                                       : nullptr;
    }
    // The tree parent (null for attributes, entities and notations).
    static NodeImpl* parentOf(const NodeImpl* n) noexcept {
        return (n->m_type == 2 || n->m_type == 6 || n->m_type == 12) ? nullptr : n->m_parent;
    }
    static NodeImpl* previousSibling(const NodeImpl* n) noexcept;
    static NodeImpl* nextSibling(const NodeImpl* n) noexcept {
        return parentOf(n) ? n->m_next : nullptr;
    }
    // The next node after `n` in document order within `root`'s subtree.
    static NodeImpl* nextInTree(const NodeImpl* n, const NodeImpl* root) noexcept;

    // Links `child` into the list that starts at `head`, before `ref` (at the
    // end when null), with `parent` as its m_parent.
    static void link(NodeImpl*& head, NodeImpl* parent, NodeImpl* child, NodeImpl* ref) noexcept;
    static void unlink(NodeImpl*& head, NodeImpl* child) noexcept;
    // Appends `child` to `parent`'s children: link at the end, inline, as
    // the builder appends every node of a parse. (An attribute goes through
    // link, which also counts it.)
    static void appendRaw(ParentNodeImpl* parent, NodeImpl* child) noexcept {
        if (child->m_type == 2) {
            link(parent->m_firstChild, parent, child, nullptr);
            return;
        }
        child->m_parent = parent;
        child->m_next = nullptr;
        NodeImpl* const head = parent->m_firstChild;
        if (head == nullptr) {
            parent->m_firstChild = child;
            child->m_prev = child;
            return;
        }
        NodeImpl* const last = head->m_prev;
        last->m_next = child;
        child->m_prev = last;
        head->m_prev = child;
    }

    // --- strings ---
    // The getters are inline: the handles call them on every navigation
    // step, and they only pick a pointer and take a reference.
    static DOMString share(StrRef ref, const NodeImpl* owner) noexcept {
        if (ref.isNull()) {
            return DOMString();
        }
        return DOMStringAccess::make(ref.units, ref.length, storageOf(owner));
    }
    static DOMString literal(const char16_t* units, unsigned int length) noexcept {
        return DOMStringAccess::make(units, length, nullptr);
    }
    static DOMString nodeName(const NodeImpl* n) {
        switch (n->m_type) {
            case 3:
                return literal(u"#text", 5);
            case 4:
                return literal(u"#cdata-section", 14);
            case 8:
                return literal(u"#comment", 8);
            case 9:
                return literal(u"#document", 9);
            case 11:
                return literal(u"#document-fragment", 18);
            default:
                return share(storageOf(n)->name(n->nameIndex()).qname, n);
        }
    }
    static DOMString nodeValue(const NodeImpl* n) {
        switch (n->m_type) {
            case 2:
                return attrValue(n);
            case 3:
            case 4:
            case 7:
            case 8:
                return characterData(n);
            default:
                return DOMString();
        }
    }
    static DOMString characterData(const NodeImpl* n) noexcept {
        if (n->m_type == 7) {
            auto* pi = static_cast<const ProcessingInstructionImpl*>(n);
            if (pi->has(NodeImpl::OWN_BUFFER)) {
                return DOMStringAccess::make(pi->m_buffer->units(), pi->m_buffer->length(),
                                             pi->m_buffer);
            }
            return share(pi->m_data, n);
        }
        auto* cd = static_cast<const CharacterDataImpl*>(n);
        if (cd->has(NodeImpl::OWN_BUFFER)) {
            StringBuffer* b = cd->buffer();
            return DOMStringAccess::make(b->units(), b->length(), b);
        }
        return DOMStringAccess::make(cd->inlineUnits(), cd->inlineLength(), storageOf(n));
    }
    // An attribute's value: its one text child shared, else its children's
    // text flattened into a new string.
    static DOMString attrValue(const NodeImpl* attr) {
        NodeImpl* first = firstChild(attr);
        if (first == nullptr) {
            return literal(u"", 0);
        }
        if (first->m_next == nullptr && first->m_type == 3) {
            return characterData(first);
        }
        return flatAttrValue(attr);
    }
    static DOMString flatAttrValue(const NodeImpl* attr);
    // Appends the text of `n`'s descendants (text, CDATA, entity references).
    static void appendText(const NodeImpl* n, std::u16string& out);
    static std::u16string_view viewOf(const DOMString& s) noexcept {
        return s.isNull() ? std::u16string_view() : std::u16string_view(s.rawBuffer(), s.length());
    }

    // --- checked changes ---
    static void checkWritable(const NodeImpl* n);
    static NodeImpl* insertBefore(NodeImpl* parent, NodeImpl* newChild, NodeImpl* refChild);
    static NodeImpl* replaceChild(NodeImpl* parent, NodeImpl* newChild, NodeImpl* oldChild);
    static NodeImpl* removeChild(NodeImpl* parent, NodeImpl* oldChild);
    static void setCharacterData(NodeImpl* n, std::u16string_view data);
    static void setAttrValue(AttrImpl* attr, std::u16string_view value);
    static void setNodeValue(NodeImpl* n, const DOMString& value);
    static void setPrefix(NodeImpl* n, const DOMString& prefix);
    static void normalize(NodeImpl* root);

    // --- attributes ---
    static AttrImpl* findAttr(const ElementImpl* e, std::u16string_view name) noexcept;
    static AttrImpl* findAttrNS(const ElementImpl* e, std::u16string_view ns,
                                std::u16string_view local) noexcept;
    // Puts `attr` on `e`, replacing one with the same name (or namespace URI
    // and local name); returns the replaced attribute.
    static AttrImpl* setAttrNode(ElementImpl* e, AttrImpl* attr, bool byNS);
    // Takes `attr` off `e`; an attribute that the document type gives a
    // default is put back with that default (unspecified).
    static void detachAttr(ElementImpl* e, AttrImpl* attr);
    // Gives `e` the attributes its document type declares defaults for and
    // that it lacks, unspecified. On a namespace-aware element an unprefixed
    // default has no namespace, a prefixed one the namespace its prefix is
    // known to have (xml, xmlns, the element's own); other prefixed ones are
    // left out.
    static void addDefaultAttributes(ElementImpl* e);

    // --- copies ---
    static NodeImpl* copy(const NodeImpl* src, DocumentImpl* target, bool deep, CopyMode mode);
    static DocumentImpl* cloneDocument(const DocumentImpl* src, bool deep);
    // Gives the entity reference `ref` read-only copies of the children of the
    // entity of its name that its document type declares (if any).
    static void fillEntityReference(ParentNodeImpl* ref);

    // --- names ---
    static bool nameMatches(const DocumentImpl::Name& name, std::u16string_view qname) noexcept {
        return name.qname.view() == qname;
    }
    static bool hasFeature(const DOMString& feature, const DOMString& version) noexcept;
};
