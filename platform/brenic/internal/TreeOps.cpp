/*
 * Edits, walks and copies the node tree of a document. The child edits run their checks first and
 * throw DOM_DOMException before any pointer moves; then they go through link and unlink, which
 * alone keep the sibling lists consistent, and finally tell the document about the change so that
 * it can update what it derives from the tree. Copies are built by Copier, node by node, with
 * names and strings carried over to the target document when it differs from the source. Default
 * attributes and entity reference content are filled in from the target's own document type.
 */
#include "platform/brenic/internal/TreeOps.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/brenic/internal/DOMStringAccess.hpp"
#include "platform/brenic/internal/NameRules.hpp"

#include <cstring>
#include <vector>

namespace {

[[noreturn]] void fail(DOM_DOMException::ExceptionCode code) {
    throw DOM_DOMException(code);
}

// Whether a node of kind `child` may be a child of a node of kind `parent`.
bool allowedChild(short parent, short child) noexcept {
    // A document takes no text, CDATA or entity reference directly, and an attribute takes only
    // text and entity references. The default covers the leaves, and also document types, whose
    // entities and notations hang in lists of their own rather than among children.
    switch (parent) {
        case DOM_Node::DOCUMENT_NODE:
            return child == DOM_Node::ELEMENT_NODE ||
                   child == DOM_Node::PROCESSING_INSTRUCTION_NODE ||
                   child == DOM_Node::COMMENT_NODE || child == DOM_Node::DOCUMENT_TYPE_NODE;
        case DOM_Node::ELEMENT_NODE:
        case DOM_Node::ENTITY_REFERENCE_NODE:
        case DOM_Node::ENTITY_NODE:
        case DOM_Node::DOCUMENT_FRAGMENT_NODE:
            return child == DOM_Node::ELEMENT_NODE || child == DOM_Node::TEXT_NODE ||
                   child == DOM_Node::CDATA_SECTION_NODE ||
                   child == DOM_Node::ENTITY_REFERENCE_NODE ||
                   child == DOM_Node::PROCESSING_INSTRUCTION_NODE ||
                   child == DOM_Node::COMMENT_NODE;
        case DOM_Node::ATTRIBUTE_NODE:
            return child == DOM_Node::TEXT_NODE || child == DOM_Node::ENTITY_REFERENCE_NODE;
        default:
            return false;
    }
}

bool isAncestorOrSelf(const NodeImpl* candidate, const NodeImpl* node) noexcept {
    // The walk starts at the node itself, so a node counts as its own ancestor.
    for (const NodeImpl* n = node; n; n = TreeOps::parentOf(n)) {
        if (n == candidate) {
            return true;
        }
    }
    return false;
}

StringBuffer* makeBuffer(std::u16string_view units) {
    // The buffer starts with reference count 0, so the caller must hand it to an owner at once;
    // here that is done through DocumentImpl::setData.
    return StringBuffer::create(units.data(), static_cast<std::uint32_t>(units.size()));
}

// Checks that `newChild` (or, for a fragment, each of its children) may go
// under `parent`, where `replaced` (if any) is about to leave.
void checkInsertion(NodeImpl* parent, NodeImpl* newChild, NodeImpl* replaced) {
    if (newChild == nullptr) {
        fail(DOM_DOMException::HIERARCHY_REQUEST_ERR);
    }
    // The order of the checks decides which exception a caller sees when several apply: a
    // read-only parent is reported before a foreign document, and that before a bad hierarchy.
    TreeOps::checkWritable(parent);
    if (storageOf(newChild) != storageOf(parent)) {
        fail(DOM_DOMException::WRONG_DOCUMENT_ERR);
    }
    // Only the parent itself or a node with children can be its ancestor:
    // leaves (the common case) need no walk up the tree.
    if (newChild == parent ||
        (TreeOps::firstChild(newChild) && isAncestorOrSelf(newChild, parent))) {
        fail(DOM_DOMException::HIERARCHY_REQUEST_ERR);
    }
    // Inserting a node that already has a parent moves it, so the old parent loses a child and
    // must be writable too.
    NodeImpl* oldParent = TreeOps::parentOf(newChild);
    if (oldParent && oldParent->readOnly()) {
        fail(DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
    int elements = 0;
    int doctypes = 0;
    // Tests the kind of one incoming node and counts it if it is an element or a document type;
    // each comparison adds 0 or 1. The counts matter only under a document.
    auto check = [&](const NodeImpl* c) {
        if (!allowedChild(parent->m_type, c->m_type)) {
            fail(DOM_DOMException::HIERARCHY_REQUEST_ERR);
        }
        elements += c->m_type == DOM_Node::ELEMENT_NODE;
        doctypes += c->m_type == DOM_Node::DOCUMENT_TYPE_NODE;
    };
    // A fragment never becomes a child itself. Its children move instead, so they are the ones
    // checked, and the fragment must be writable because it is emptied.
    if (newChild->m_type == DOM_Node::DOCUMENT_FRAGMENT_NODE) {
        if (newChild->readOnly()) {
            fail(DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
        }
        for (NodeImpl* c = TreeOps::firstChild(newChild); c; c = c->m_next) {
            check(c);
        }
    } else {
        check(newChild);
    }
    // A document holds at most one element and one document type. With one element present,
    // inserting another gives 1 + 1 = 2 and fails, while replacing the present one skips it as
    // replaced and gives 1. Skipping newChild keeps a move within the document from counting the
    // same node twice.
    if (parent->m_type == DOM_Node::DOCUMENT_NODE && (elements || doctypes)) {
        for (NodeImpl* c = TreeOps::firstChild(parent); c; c = c->m_next) {
            if (c == replaced || c == newChild) {
                continue;
            }
            elements += c->m_type == DOM_Node::ELEMENT_NODE;
            doctypes += c->m_type == DOM_Node::DOCUMENT_TYPE_NODE;
        }
        if (elements > 1 || doctypes > 1) {
            fail(DOM_DOMException::HIERARCHY_REQUEST_ERR);
        }
    }
}

// Does nothing for a node without a parent, so a freshly made node can be passed as well as one
// that is being moved.
void detach(NodeImpl* node) noexcept {
    NodeImpl* p = TreeOps::parentOf(node);
    if (p) {
        TreeOps::unlink(static_cast<ParentNodeImpl*>(p)->m_firstChild, node);
    }
}

}  // namespace

NodeImpl* TreeOps::previousSibling(const NodeImpl* n) noexcept {
    NodeImpl* p = parentOf(n);
    // The first child has to be singled out: its m_prev leads to the last child, so following it
    // would make the sibling chain circular.
    if (!p || static_cast<ParentNodeImpl*>(p)->m_firstChild == n) {
        return nullptr;
    }
    return n->m_prev;
}

// Gives the next node in document order below root, or null at the end. Children come first, then
// the next sibling, then the next sibling of the nearest ancestor that has one. The climb stops at
// root before looking at root's own siblings, so the walk cannot leave the subtree. Attributes are
// not visited from their element.
NodeImpl* TreeOps::nextInTree(const NodeImpl* n, const NodeImpl* root) noexcept {
    if (NodeImpl* c = firstChild(n)) {
        return c;
    }
    while (n != root) {
        // A sibling is followed only when parentOf gives a parent; otherwise the walk climbs by
        // m_parent, which is also set for nodes in lists other than the child list, such as
        // attributes.
        if (n->m_next && parentOf(n)) {
            return n->m_next;
        }
        n = n->m_parent;
        if (!n) {
            return nullptr;
        }
    }
    return nullptr;
}

// Puts child before ref in the list that starts at head, or at the end when ref is null. The child
// must not be in a list already, and ref must be in this one; neither is checked. The same code
// serves child, attribute, entity and notation lists, so the caller names the head.
void TreeOps::link(NodeImpl*& head, NodeImpl* parent, NodeImpl* child, NodeImpl* ref) noexcept {
    // The element keeps a count of its attributes, so an attribute may only be linked under an
    // element; unlink takes the count back down.
    if (child->m_type == DOM_Node::ATTRIBUTE_NODE) {
        static_cast<ElementImpl*>(parent)->countAttribute(+1);
    }
    child->m_parent = parent;
    if (head == nullptr) {
        head = child;
        // A single node is both first and last, so its m_prev points to itself.
        child->m_prev = child;
        child->m_next = nullptr;
        return;
    }
    if (ref == nullptr) {
        // The head's m_prev gives the last node, so appending needs no walk. With A, B in the list
        // and C appended, B's next becomes C, C's previous becomes B and A's previous becomes C.
        NodeImpl* last = head->m_prev;
        last->m_next = child;
        child->m_prev = last;
        child->m_next = nullptr;
        head->m_prev = child;
        return;
    }
    child->m_next = ref;
    // When ref is the head, this hands the pointer to the last node over to the child, which
    // becomes the new head.
    child->m_prev = ref->m_prev;
    if (ref == head) {
        head = child;
    } else {
        ref->m_prev->m_next = child;
    }
    ref->m_prev = child;
}

// Takes child out of the list that starts at head, which must be the list it is in. All three of
// its links are cleared, so a caller that still needs the next sibling or the parent must read it
// beforehand.
void TreeOps::unlink(NodeImpl*& head, NodeImpl* child) noexcept {
    if (child->m_type == DOM_Node::ATTRIBUTE_NODE) {
        // This has to come before m_parent is cleared below, since the owner element is found
        // through it.
        static_cast<ElementImpl*>(child->m_parent)->countAttribute(-1);
    }
    if (child == head) {
        head = child->m_next;
        if (head) {
            // The new head inherits the pointer to the last node. With A, B and A removed, A's
            // previous is B, so B ends up pointing to itself, as a single node should.
            head->m_prev = child->m_prev;
        }
    } else {
        child->m_prev->m_next = child->m_next;
        if (child->m_next) {
            child->m_next->m_prev = child->m_prev;
        } else {
            // The last node is leaving, so the head must point to the one before it. With A, B and
            // B removed, that is A itself.
            head->m_prev = child->m_prev;
        }
    }
    child->m_parent = nullptr;
    child->m_prev = nullptr;
    child->m_next = nullptr;
}

// Adds the text below root in document order. CDATA sections count as text, and text inside entity
// references is reached by the walk; comments and processing instructions add nothing.
void TreeOps::appendText(const NodeImpl* root, std::u16string& out) {
    for (const NodeImpl* n = firstChild(root); n; n = nextInTree(n, root)) {
        if (n->m_type == DOM_Node::TEXT_NODE || n->m_type == DOM_Node::CDATA_SECTION_NODE) {
            StrRef d = static_cast<const CharacterDataImpl*>(n)->data();
            out.append(d.units, d.length);
        }
    }
}

DOMString TreeOps::flatAttrValue(const NodeImpl* attr) {
    std::u16string flat;
    appendText(attr, flat);
    return DOMString(flat.data(), static_cast<unsigned int>(flat.size()));
}

void TreeOps::checkWritable(const NodeImpl* n) {
    if (n->readOnly()) {
        fail(DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
}

NodeImpl* TreeOps::insertBefore(NodeImpl* parent, NodeImpl* newChild, NodeImpl* refChild) {
    checkInsertion(parent, newChild, nullptr);
    // A null refChild means append. Otherwise it must be a direct child of parent, as link trusts
    // it to be in the list.
    if (refChild && parentOf(refChild) != parent) {
        fail(DOM_DOMException::NOT_FOUND_ERR);
    }
    // Putting a node before itself leaves the tree as it is. It must end here, because detaching
    // the node would also take away the reference point for link.
    if (refChild == newChild) {
        return newChild;
    }
    auto* p = static_cast<ParentNodeImpl*>(parent);
    if (newChild->m_type == DOM_Node::DOCUMENT_FRAGMENT_NODE) {
        auto* fragment = static_cast<ParentNodeImpl*>(newChild);
        // Each child goes before the same refChild, which keeps their order: X and Y before R give
        // X R, then X Y R. The loop always takes the fragment's first child and ends with the
        // fragment empty.
        while (NodeImpl* c = fragment->m_firstChild) {
            unlink(fragment->m_firstChild, c);
            link(p->m_firstChild, p, c, refChild);
        }
    } else {
        // A node added at the end from elsewhere is a change that the
        // parent's child lists follow without a walk.
        const bool appended = refChild == nullptr && parentOf(newChild) != parent;
        // The parent test above must come before this call, which clears the node's parent. A move
        // to the end within the same parent is not a plain append and is reported through
        // changed().
        detach(newChild);
        link(p->m_firstChild, p, newChild, refChild);
        if (appended) {
            storageOf(parent)->childAppended(parent, newChild);
            return newChild;
        }
    }
    storageOf(parent)->changed();
    return newChild;
}

NodeImpl* TreeOps::replaceChild(NodeImpl* parent, NodeImpl* newChild, NodeImpl* oldChild) {
    checkInsertion(parent, newChild, oldChild);
    if (oldChild == nullptr || parentOf(oldChild) != parent) {
        fail(DOM_DOMException::NOT_FOUND_ERR);
    }
    if (newChild == oldChild) {
        return oldChild;
    }
    auto* p = static_cast<ParentNodeImpl*>(parent);
    // Remembers the place of oldChild, as unlink clears its m_next. If newChild is the next
    // sibling, it is about to move and cannot mark the place. In A, B, C with A replaced by B, ref
    // goes from B on to C, and the result is B, C.
    NodeImpl* ref = oldChild->m_next;
    if (ref == newChild) {
        ref = newChild->m_next;
    }
    unlink(p->m_firstChild, oldChild);
    if (newChild->m_type == DOM_Node::DOCUMENT_FRAGMENT_NODE) {
        auto* fragment = static_cast<ParentNodeImpl*>(newChild);
        while (NodeImpl* c = fragment->m_firstChild) {
            unlink(fragment->m_firstChild, c);
            link(p->m_firstChild, p, c, ref);
        }
    } else {
        detach(newChild);
        link(p->m_firstChild, p, newChild, ref);
    }
    storageOf(parent)->changed();
    return oldChild;
}

NodeImpl* TreeOps::removeChild(NodeImpl* parent, NodeImpl* oldChild) {
    checkWritable(parent);
    if (oldChild == nullptr || parentOf(oldChild) != parent) {
        fail(DOM_DOMException::NOT_FOUND_ERR);
    }
    // Read before unlink, which clears m_next and would make any child look like the last one.
    const bool last = oldChild->m_next == nullptr;
    unlink(static_cast<ParentNodeImpl*>(parent)->m_firstChild, oldChild);
    // So is the removal of the last child.
    if (last) {
        storageOf(parent)->lastChildRemoved(parent, oldChild);
    } else {
        storageOf(parent)->changed();
    }
    return oldChild;
}

void TreeOps::setCharacterData(NodeImpl* n, std::u16string_view data) {
    checkWritable(n);
    DocumentImpl* doc = storageOf(n);
    // The new data goes into a fresh buffer instead of over the old units, because the units of a
    // shared buffer must not change.
    doc->setData(n, makeBuffer(data));
    doc->changed();
}

// The value of an attribute is held as its children, so the old ones are all unlinked and one text
// node takes their place. An empty value leaves the attribute without children, and appendText
// then yields an empty string for it.
void TreeOps::setAttrValue(AttrImpl* attr, std::u16string_view value) {
    checkWritable(attr);
    DocumentImpl* doc = storageOf(attr);
    while (NodeImpl* c = attr->m_firstChild) {
        unlink(attr->m_firstChild, c);
    }
    if (!value.empty()) {
        CharacterDataImpl* text = doc->newCharacterData(
            DOM_Node::TEXT_NODE, reinterpret_cast<const DOMChar*>(value.data()),
            static_cast<std::uint32_t>(value.size()));
        appendRaw(attr, text);
    }
    // A value set by the user makes even a defaulted attribute specified, so an import copies it
    // instead of leaving it to the target's defaults.
    attr->set(NodeImpl::SPECIFIED, true);
    doc->changed();
}

void TreeOps::setNodeValue(NodeImpl* n, const DOMString& value) {
    switch (n->m_type) {
        case DOM_Node::ATTRIBUTE_NODE:
            setAttrValue(static_cast<AttrImpl*>(n), viewOf(value));
            break;
        case DOM_Node::TEXT_NODE:
        case DOM_Node::CDATA_SECTION_NODE:
        case DOM_Node::PROCESSING_INSTRUCTION_NODE:
        case DOM_Node::COMMENT_NODE:
            setCharacterData(n, viewOf(value));
            break;
        default:
            // Elements, entities, references, notations, document types,
            // documents and fragments have no value to set.
            break;
    }
}

void TreeOps::setPrefix(NodeImpl* n, const DOMString& prefix) {
    // Comes before the test of the kind, so a read-only node throws whatever its kind, while a
    // writable node of another kind returns without effect.
    checkWritable(n);
    if (n->m_type != DOM_Node::ELEMENT_NODE && n->m_type != DOM_Node::ATTRIBUTE_NODE) {
        return;
    }
    DocumentImpl* doc = storageOf(n);
    const DocumentImpl::Name& name = doc->name(n->nameIndex());
    std::u16string_view p = viewOf(prefix);
    if (!name.namespaced) {
        // A Level 1 node has no namespace URI, so no prefix can be given.
        if (!p.empty()) {
            fail(NameRules::isName(p) ? DOM_DOMException::NAMESPACE_ERR
                                      : DOM_DOMException::INVALID_CHARACTER_ERR);
        }
        return;
    }
    std::u16string_view local = name.localName().view();
    std::u16string_view ns = name.namespaceURI.view();
    std::u16string qname;
    if (!p.empty()) {
        if (!NameRules::isName(p)) {
            fail(DOM_DOMException::INVALID_CHARACTER_ERR);
        }
        // A prefix must itself contain no colon and needs a namespace to stand for. The names xml
        // and xmlns are tied to their reserved namespaces, the latter for attributes only, and the
        // plain attribute xmlns cannot take a prefix. As an example, the prefix a:b is a name but
        // not an NCName, so it ends here and not in the check before.
        if (!NameRules::isNCName(p) || ns.empty() ||
            (p == u"xml" && ns != NameRules::kXmlNamespace) ||
            (n->m_type == DOM_Node::ATTRIBUTE_NODE && p == u"xmlns" &&
             ns != NameRules::kXmlnsNamespace) ||
            (n->m_type == DOM_Node::ATTRIBUTE_NODE && name.qname.view() == u"xmlns")) {
            fail(DOM_DOMException::NAMESPACE_ERR);
        }
        qname.assign(p);
        qname += u':';
    }
    qname.append(local);
    // The node gets another index and the old table entry stays as it is, since other nodes may
    // share it (a clone in the same document does). Prefix p on a:item gives p:item, and an empty
    // prefix gives item.
    n->setNameIndex(doc->internName(qname, ns, true));
    doc->changed();
}

// Merges each run of adjacent text nodes into its first node and drops empty ones, in the subtree
// of root and in the attributes of its elements. CDATA sections are neither merged nor removed,
// and they separate runs. Children of read-only parents stay as they are.
void TreeOps::normalize(NodeImpl* root) {
    DocumentImpl* doc = storageOf(root);
    bool changed = false;
    auto normalizeChildren = [&](ParentNodeImpl* p) {
        if (p->readOnly()) {
            return;
        }
        NodeImpl* c = p->m_firstChild;
        while (c) {
            if (c->m_type != DOM_Node::TEXT_NODE) {
                c = c->m_next;
                continue;
            }
            NodeImpl* next = c->m_next;
            if (next && next->m_type == DOM_Node::TEXT_NODE) {
                std::u16string merged;
                StrRef d = static_cast<CharacterDataImpl*>(c)->data();
                merged.append(d.units, d.length);
                // Texts ab, an empty one and c end as abc in the first node. The following sibling
                // is read before unlink clears it.
                while (next && next->m_type == DOM_Node::TEXT_NODE) {
                    StrRef nd = static_cast<CharacterDataImpl*>(next)->data();
                    merged.append(nd.units, nd.length);
                    NodeImpl* after = next->m_next;
                    unlink(p->m_firstChild, next);
                    next = after;
                }
                doc->setData(c, makeBuffer(merged));
                changed = true;
            }
            // Tested after the merge, so a run made up of empty texts disappears as a whole. The
            // variable next already points past the run.
            if (static_cast<CharacterDataImpl*>(c)->length() == 0) {
                unlink(p->m_firstChild, c);
                changed = true;
            }
            c = next;
        }
    };
    for (NodeImpl* n = root; n; n = nextInTree(n, root)) {
        if (n->m_type == DOM_Node::ELEMENT_NODE) {
            // The tree walk does not pass through attributes, so they are handled here with their
            // element.
            for (NodeImpl* a = static_cast<ElementImpl*>(n)->m_firstAttr; a; a = a->m_next) {
                normalizeChildren(static_cast<ParentNodeImpl*>(a));
            }
        }
        if (isParentKind(n->m_type)) {
            // Children are normalized while the walk stands on their parent, before it steps down
            // to them, so it is never on a node that gets unlinked.
            normalizeChildren(static_cast<ParentNodeImpl*>(n));
        }
    }
    if (changed) {
        doc->changed();
    }
}

AttrImpl* TreeOps::findAttr(const ElementImpl* e, std::u16string_view name) noexcept {
    const DocumentImpl* doc = storageOf(e);
    // Compares the qualified name as written, so two prefixes for one namespace are different
    // names here; findAttrNS is the search that ignores prefixes.
    for (NodeImpl* a = e->m_firstAttr; a; a = a->m_next) {
        if (doc->name(a->nameIndex()).qname.view() == name) {
            return static_cast<AttrImpl*>(a);
        }
    }
    return nullptr;
}

AttrImpl* TreeOps::findAttrNS(const ElementImpl* e, std::u16string_view ns,
                              std::u16string_view local) noexcept {
    const DocumentImpl* doc = storageOf(e);
    for (NodeImpl* a = e->m_firstAttr; a; a = a->m_next) {
        const DocumentImpl::Name& name = doc->name(a->nameIndex());
        // An attribute made without namespace support never matches, not even when ns is empty and
        // its name equals local.
        if (name.namespaced && name.namespaceURI.view() == ns && name.localName().view() == local) {
            return static_cast<AttrImpl*>(a);
        }
    }
    return nullptr;
}

// Puts attr on the element and returns the attribute it displaced, or null if there was none. With
// byNS the match is by namespace and local name, otherwise by qualified name. An attribute that is
// already on this element is returned unchanged.
AttrImpl* TreeOps::setAttrNode(ElementImpl* e, AttrImpl* attr, bool byNS) {
    checkWritable(e);
    if (storageOf(attr) != storageOf(e)) {
        fail(DOM_DOMException::WRONG_DOCUMENT_ERR);
    }
    // An attribute belongs to one element at a time; it must be detached from its owner before
    // another element can take it.
    if (attr->m_parent && attr->m_parent != e) {
        fail(DOM_DOMException::INUSE_ATTRIBUTE_ERR);
    }
    if (attr->m_parent == e) {
        return attr;
    }
    const DocumentImpl::Name& name = storageOf(e)->name(attr->nameIndex());
    AttrImpl* old = byNS ? findAttrNS(e, name.namespaceURI.view(), name.localName().view())
                         : findAttr(e, name.qname.view());
    if (old) {
        // The new attribute takes the position of the old one: with a, b, c and b replaced, ref is
        // c. It must be read before unlink clears it.
        NodeImpl* ref = old->m_next;
        unlink(e->m_firstAttr, old);
        link(e->m_firstAttr, e, attr, ref);
    } else {
        link(e->m_firstAttr, e, attr, nullptr);
    }
    storageOf(e)->changed();
    return old;
}

void TreeOps::detachAttr(ElementImpl* e, AttrImpl* attr) {
    checkWritable(e);
    if (attr == nullptr || attr->m_parent != e) {
        fail(DOM_DOMException::NOT_FOUND_ERR);
    }
    unlink(e->m_firstAttr, attr);
    DocumentImpl* doc = storageOf(e);
    // An attribute with a default in the document type comes back at once,
    // with the default value, unspecified.
    const DocumentImpl::AttributeDefault* d = doc->attributeDefault(
        doc->name(e->nameIndex()).qname.view(), doc->name(attr->nameIndex()).qname.view());
    if (d) {
        // Reuses the name index of the removed attribute, so the restored one has the same name
        // and namespace. It is linked at the end of the list and not at the old position.
        AttrImpl* restored = doc->newAttr(attr->nameIndex(), false);
        restored->set(NodeImpl::IS_ID, d->isId);
        if (d->value.length != 0) {
            appendRaw(restored, doc->newCharacterData(3, d->value.units, d->value.length));
        }
        link(e->m_firstAttr, e, restored, nullptr);
    }
    doc->changed();
}

// Gives the element each declared default that it does not have yet, looked up by qualified name.
// Attributes already present win, so the given ones must be added first, as Copier does. No change
// is reported from here; copy does that once the whole tree is built.
void TreeOps::addDefaultAttributes(ElementImpl* e) {
    DocumentImpl* doc = storageOf(e);
    const DocumentImpl::Name& en = doc->name(e->nameIndex());
    const auto* defaults = doc->attributeDefaults(en.qname.view());
    if (defaults == nullptr) {
        return;
    }
    // Copies: interning the attributes' names may move the element's.
    const bool namespaced = en.namespaced;
    const std::u16string elementPrefix(namespaced ? en.prefix().view() : u"");
    const std::u16string elementNamespace(namespaced ? en.namespaceURI.view() : u"");
    for (const DocumentImpl::AttributeDefault& d : *defaults) {
        if (findAttr(e, d.attribute)) {
            continue;
        }
        std::uint32_t name;
        if (namespaced) {
            // The namespace of a prefixed default depends on where the
            // element stands; only the prefixes whose namespace is known
            // here get one: the reserved ones and the element's own.
            const std::u16string_view qname = d.attribute;
            const std::size_t colon = qname.find(u':');
            const std::u16string_view prefix =
                colon == std::u16string_view::npos ? u"" : qname.substr(0, colon);
            std::u16string_view ns;
            if (qname == u"xmlns" || prefix == u"xmlns") {
                ns = NameRules::kXmlnsNamespace;
            } else if (prefix == u"xml") {
                ns = NameRules::kXmlNamespace;
            } else if (!prefix.empty() && prefix == elementPrefix) {
                ns = elementNamespace;
            } else if (!prefix.empty()) {
                // A default with any other prefix is left out. For an element p:item in namespace
                // N, the default p:kind gets N, q:kind is skipped, and kind is added with an empty
                // namespace.
                continue;
            }
            name = doc->internName(qname, ns, true);
        } else {
            name = doc->internName(d.attribute, {}, false);
        }
        AttrImpl* a = doc->newAttr(name, false);
        a->set(NodeImpl::IS_ID, d.isId);
        if (d.value.length != 0) {
            appendRaw(a, doc->newCharacterData(3, d.value.units, d.value.length));
        }
        link(e->m_firstAttr, e, a, nullptr);
    }
}

namespace {

// Copies nodes from one document into another, or within the same one. In Clone mode a node is
// reproduced as it stands; in Import mode default attributes and the content of entity references
// come from the target's declarations instead of the source.
struct Copier {
    const DocumentImpl* from;
    DocumentImpl* to;
    TreeOps::CopyMode mode;

    std::uint32_t name(std::uint32_t index) const {
        // A name index has meaning only in its own document, so across documents the name is
        // interned again in the target.
        if (from == to) {
            return index;
        }
        const DocumentImpl::Name& n = from->name(index);
        return to->internName(n.qname.view(), n.namespaceURI.view(), n.namespaced);
    }
    // A StrRef only borrows its units. Within one document it can be shared, but units of another
    // document must be stored in the target, or the copy would depend on the source staying alive.
    StrRef str(StrRef s) const { return from == to ? s : to->storeUnits(s.units, s.length); }

    CharacterDataImpl* characterData(const CharacterDataImpl* s) const {
        if (s->has(NodeImpl::OWN_BUFFER)) {
            CharacterDataImpl* c = to->newCharacterData(s->m_type, 0);
            // Data held in a buffer is passed on as that same StringBuffer; inline data goes to
            // the target by units and length.
            to->setData(c, s->buffer());
            return c;
        }
        return to->newCharacterData(s->m_type, s->inlineUnits(), s->inlineLength());
    }

    // A copy of `s` without children; elements get their attributes.
    NodeImpl* one(const NodeImpl* s, bool readOnly) const {
        NodeImpl* c = nullptr;
        switch (s->m_type) {
            case DOM_Node::ELEMENT_NODE: {
                ElementImpl* e = to->newElement(name(s->nameIndex()));
                for (NodeImpl* a = static_cast<const ElementImpl*>(s)->m_firstAttr; a;
                     a = a->m_next) {
                    // On import, only specified attributes travel. The defaults of the source's
                    // document type are dropped, and those of the target are added after the loop,
                    // when the specified ones are in place to take precedence.
                    if (mode == TreeOps::CopyMode::Import && !a->has(NodeImpl::SPECIFIED)) {
                        continue;
                    }
                    NodeImpl* ac = tree(a, true, readOnly);
                    // The attribute case below creates every copy as specified, so the flag is put
                    // back here. An attribute copied by itself therefore becomes specified, while
                    // one copied with its element keeps its state.
                    ac->set(NodeImpl::SPECIFIED, a->has(NodeImpl::SPECIFIED));
                    TreeOps::link(e->m_firstAttr, e, ac, nullptr);
                }
                if (mode == TreeOps::CopyMode::Import) {
                    TreeOps::addDefaultAttributes(e);
                }
                c = e;
                break;
            }
            case DOM_Node::ATTRIBUTE_NODE:
                c = to->newAttr(name(s->nameIndex()), true);
                c->set(NodeImpl::IS_ID, s->has(NodeImpl::IS_ID));
                break;
            case DOM_Node::TEXT_NODE:
            case DOM_Node::CDATA_SECTION_NODE:
            case DOM_Node::COMMENT_NODE:
                c = characterData(static_cast<const CharacterDataImpl*>(s));
                break;
            case DOM_Node::ENTITY_REFERENCE_NODE:
                c = to->newParent(s->m_type, name(s->nameIndex()));
                break;
            case DOM_Node::DOCUMENT_FRAGMENT_NODE:
                // No name to carry over: the source may have interned none.
                c = to->newParent(s->m_type, 0);
                break;
            case DOM_Node::ENTITY_NODE: {
                auto* se = static_cast<const EntityImpl*>(s);
                EntityImpl* e = to->newEntity(name(s->nameIndex()));
                e->m_publicId = str(se->m_publicId);
                e->m_systemId = str(se->m_systemId);
                e->m_notationName = str(se->m_notationName);
                c = e;
                break;
            }
            case DOM_Node::PROCESSING_INSTRUCTION_NODE: {
                auto* sp = static_cast<const ProcessingInstructionImpl*>(s);
                ProcessingInstructionImpl* p =
                    to->newProcessingInstruction(name(s->nameIndex()), str(sp->m_data));
                // The stored data is carried over first, then the buffer that replaced it, because
                // data() reads the buffer when there is one.
                if (sp->has(NodeImpl::OWN_BUFFER)) {
                    to->setData(p, sp->m_buffer);
                }
                c = p;
                break;
            }
            case DOM_Node::DOCUMENT_TYPE_NODE: {
                auto* sd = static_cast<const DocumentTypeImpl*>(s);
                DocumentTypeImpl* d = to->newDocumentType(name(s->nameIndex()));
                d->m_publicId = str(sd->m_publicId);
                d->m_systemId = str(sd->m_systemId);
                d->m_internalSubset = str(sd->m_internalSubset);
                for (NodeImpl* e = sd->m_firstEntity; e; e = e->m_next) {
                    // Entities are copied with their subtree, as they can have children; notations
                    // have none, so one() is enough for them.
                    TreeOps::link(d->m_firstEntity, d, tree(e, true, true), nullptr);
                }
                for (NodeImpl* n = sd->m_firstNotation; n; n = n->m_next) {
                    TreeOps::link(d->m_firstNotation, d, one(n, true), nullptr);
                }
                c = d;
                readOnly = true;
                break;
            }
            case DOM_Node::NOTATION_NODE: {
                auto* sn = static_cast<const NotationImpl*>(s);
                NotationImpl* n = to->newNotation(name(s->nameIndex()));
                n->m_publicId = str(sn->m_publicId);
                n->m_systemId = str(sn->m_systemId);
                c = n;
                break;
            }
            default:
                // Document nodes end here; they are copied through cloneDocument.
                fail(DOM_DOMException::NOT_SUPPORTED_ERR);
        }
        // The flag comes from the argument and the kind, not from the source node. An element
        // cloned out of an entity reference is thus writable, while a reference, entity, document
        // type or notation is read-only wherever it is copied.
        c->set(NodeImpl::READ_ONLY, readOnly || s->m_type == DOM_Node::ENTITY_REFERENCE_NODE ||
                                        s->m_type == DOM_Node::ENTITY_NODE ||
                                        s->m_type == DOM_Node::DOCUMENT_TYPE_NODE ||
                                        s->m_type == DOM_Node::NOTATION_NODE);
        return c;
    }

    // A copy of `src` and (when deep) its subtree, walked without recursion.
    NodeImpl* tree(const NodeImpl* src, bool deep, bool readOnly) const {
        NodeImpl* root = one(src, readOnly);
        bool importRef =
            mode == TreeOps::CopyMode::Import && src->m_type == DOM_Node::ENTITY_REFERENCE_NODE;
        if (importRef) {
            // The source's children of an imported reference are ignored, deep or not; the
            // target's declaration of the entity supplies the content.
            TreeOps::fillEntityReference(static_cast<ParentNodeImpl*>(root));
            return root;
        }
        // The children of an attribute are its value, so they are copied even when deep is false.
        if (!deep && src->m_type != DOM_Node::ATTRIBUTE_NODE) {
            return root;
        }
        const NodeImpl* s = TreeOps::firstChild(src);
        NodeImpl* d = root;
        // The walk moves s through the source and d through the copy in step: d is the copy of the
        // parent of s. For a root with children a, holding b, and c, it copies a, steps down for
        // b, climbs back with both pointers, and then copies c.
        while (s) {
            NodeImpl* c = one(s, d->readOnly());
            // Linked directly instead of through insertBefore, which would refuse a read-only
            // parent such as a copied entity reference. Children inherit the read-only state of d
            // through the call above.
            TreeOps::appendRaw(static_cast<ParentNodeImpl*>(d), c);
            if (mode == TreeOps::CopyMode::Import && s->m_type == DOM_Node::ENTITY_REFERENCE_NODE) {
                TreeOps::fillEntityReference(static_cast<ParentNodeImpl*>(c));
            } else if (const NodeImpl* fc = TreeOps::firstChild(s)) {
                d = c;
                s = fc;
                continue;
            }
            // Climbs until a node has a next sibling, but tests for src first, because src may
            // have siblings that do not belong to the copy. Once s reaches src, d has moved past
            // the root of the copy and is not used again.
            while (s != src && !s->m_next) {
                s = s->m_parent;
                d = d->m_parent;
            }
            if (s == src) {
                break;
            }
            s = s->m_next;
        }
        return root;
    }
};

}  // namespace

NodeImpl* TreeOps::copy(const NodeImpl* src, DocumentImpl* target, bool deep, CopyMode mode) {
    // Refused before anything is created in the target. A document type can still be cloned, but
    // not imported.
    if (mode == CopyMode::Import &&
        (src->m_type == DOM_Node::DOCUMENT_NODE || src->m_type == DOM_Node::DOCUMENT_TYPE_NODE)) {
        fail(DOM_DOMException::NOT_SUPPORTED_ERR);
    }
    Copier copier{storageOf(src), target, mode};
    // The top node is copied as writable, unless its kind is always read-only, and it has no
    // parent until the caller inserts it.
    NodeImpl* result = copier.tree(src, deep, false);
    target->changed();
    return result;
}

DocumentImpl* TreeOps::cloneDocument(const DocumentImpl* src, bool deep) {
    DocumentImpl* doc = DocumentImpl::create();
    // Takes the reference that the caller receives with the returned document. If a copy step
    // throws, the same reference is released, so the unfinished document is not left behind.
    doc->addRef();
    try {
        // Done for a shallow clone as well, so that even an empty copy knows the declared
        // attribute defaults.
        doc->copyAttributeDefaults(*src);
        if (deep) {
            Copier copier{src, doc, CopyMode::Clone};
            for (NodeImpl* c = src->m_firstChild; c; c = c->m_next) {
                appendRaw(doc, copier.tree(c, true, false));
            }
        }
    } catch (...) {
        doc->release();
        throw;
    }
    return doc;
}

// Appends read-only copies of the children of the entity that ref names. The reference must be
// empty beforehand, as nothing is removed. Without a document type, or without an entity of that
// name, it stays empty.
void TreeOps::fillEntityReference(ParentNodeImpl* ref) {
    DocumentImpl* doc = storageOf(ref);
    DocumentTypeImpl* dt = doc->doctype();
    if (dt == nullptr) {
        return;
    }
    std::u16string_view wanted = doc->name(ref->nameIndex()).qname.view();
    for (NodeImpl* e = dt->m_firstEntity; e; e = e->m_next) {
        if (doc->name(e->nameIndex()).qname.view() != wanted) {
            continue;
        }
        // Clone mode matters here: a nested reference gets the children it has inside the entity
        // and is not looked up again, so this function does not call itself through the copier.
        Copier copier{doc, doc, CopyMode::Clone};
        for (NodeImpl* c = firstChild(e); c; c = c->m_next) {
            appendRaw(ref, copier.tree(c, true, true));
        }
        return;
    }
}

bool TreeOps::hasFeature(const DOMString& feature, const DOMString& version) noexcept {
    std::u16string_view f = viewOf(feature);
    // Folds only the ASCII letters of its first argument, so the second must already be in lower
    // case.
    auto equalsIgnoringCase = [](std::u16string_view a, std::u16string_view lower) {
        if (a.size() != lower.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            char16_t c = a[i];
            if (c >= u'A' && c <= u'Z') {
                c = static_cast<char16_t>(c - u'A' + u'a');
            }
            if (c != lower[i]) {
                return false;
            }
        }
        return true;
    };
    if (!equalsIgnoringCase(f, u"xml") && !equalsIgnoringCase(f, u"core")) {
        return false;
    }
    std::u16string_view v = viewOf(version);
    // An empty version accepts any. XML with 2.0 gives true, and XML with 3.0 gives false.
    return v.empty() || v == u"1.0" || v == u"2.0";
}
