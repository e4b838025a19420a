/*
 * Turns a stream of parse events into a DocumentImpl tree. Names go through a NameCache and become
 * indexes in the document, other strings are converted from UTF-8 into the document's storage, and
 * content goes under m_current, the innermost open node. Adjacent text events grow one pending
 * text node, which flushText() ends before a sibling is added. While m_skipDepth is nonzero,
 * content events are dropped and only begin and end calls are counted, so callers must pair them.
 * finish() hands the document over, after which nothing more may be built.
 */
#include "platform/brenic/internal/DocumentBuilder.hpp"

#include "platform/brenic/internal/DocumentImpl.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/NameCache.hpp"
#include "platform/brenic/internal/ParseSink.hpp"
#include "platform/brenic/internal/TreeOps.hpp"
#include "platform/brenic/internal/Utf.hpp"

#include <cstring>

namespace {

const unsigned char* bytesOf(DocumentBuilder::Utf8 s) {
    return reinterpret_cast<const unsigned char*>(s.data);
}

// Converts `s` into `out`, which has room for s.size units (UTF-8 never
// gives more units than bytes); returns the number of units written.
std::size_t convert(DocumentBuilder::Utf8 s, DOMChar* out) {
    // Short ASCII runs (a space, a word between references) are widened
    // here; the decoder takes anything else, from the start.
    if (s.size < 16) {
        const unsigned char* bytes = bytesOf(s);
        // At the first byte of 0x80 or more the decoder starts again at out[0] and overwrites what
        // was widened so far. The five bytes of "café" widen c, a and f here, then toUtf16 writes
        // all four units.
        for (std::size_t k = 0; k < s.size; ++k) {
            if (bytes[k] >= 0x80) {
                return brenicutf::toUtf16(bytes, s.size, out, s.size);
            }
            out[k] = bytes[k];
        }
        return s.size;
    }
    return brenicutf::toUtf16(bytesOf(s), s.size, out, s.size);
}

// Stores the conversion of `s` in the document: room for the worst case,
// one pass, and the unused tail handed back.
StrRef store(DocumentImpl& document, DocumentBuilder::Utf8 s) {
    if (s.isNull()) {
        return StrRef{};
    }
    DOMChar* units = document.allocateUnits(s.size);
    std::size_t n = convert(s, units);
    // Five two-byte letters reserve 10 units and keep 5. Only strings within kMaxInlineBytes are
    // trimmed; a longer one keeps its whole reservation. The trim must come before anything else
    // is allocated, as extendLast resizes the last piece carved.
    if (n != s.size && s.size * sizeof(DOMChar) <= DocumentImpl::kMaxInlineBytes) {
        document.extendLast(units, (s.size == 0 ? 1 : s.size) * sizeof(DOMChar),
                            (n == 0 ? 1 : n) * sizeof(DOMChar));
    }
    return StrRef{units, static_cast<std::uint32_t>(n)};
}

}  // namespace

DocumentBuilder::DocumentBuilder()
    : m_ownNames(std::make_unique<NameCache>()),
      m_names(m_ownNames.get()),
      m_document(DocumentImpl::create()),
      m_current(m_document) {
    // A new document's count is 0, so the builder takes the first reference here; finish() or the
    // destructor gives it back.
    m_document->addRef();
    m_names->beginDocument();
}

// The cache is borrowed and must outlive the builder. Cached indexes are checked against the
// cache's current document, not against m_document, so a cache can serve only one builder at a
// time.
DocumentBuilder::DocumentBuilder(NameCache& names)
    : m_names(&names), m_document(DocumentImpl::create()), m_current(m_document) {
    m_document->addRef();
    m_names->beginDocument();
}

DocumentBuilder::~DocumentBuilder() {
    if (m_document) {
        m_document->release();
    }
}

// The view points into m_scratch[slot] and holds until the next call with the same slot. The
// string is sized for one unit per byte, then cut to what convert() wrote.
std::u16string_view DocumentBuilder::toScratch(Utf8 bytes, std::size_t slot) {
    std::u16string& s = m_scratch[slot];
    s.resize(bytes.size);
    s.resize(convert(bytes, s.empty() ? nullptr : &s[0]));
    return s;
}

namespace {

NameCache::Part part(DocumentBuilder::Utf8 s) {
    return NameCache::Part{s.data, s.size};
}

// Appends the UTF-16 form of `s` to `out`.
void appendUtf16(DocumentBuilder::Utf8 s, std::u16string& out) {
    const std::size_t start = out.size();
    out.resize(start + s.size);
    out.resize(start + convert(s, s.size != 0 ? &out[start] : nullptr));
}

}  // namespace

// An index belongs to one document, but the cached UTF-16 text can serve the next one too. A hit
// for the current document returns at once, a hit left by an earlier document is only interned
// again, and a miss also converts the name and replaces what the entry held.
std::uint32_t DocumentBuilder::plainName(Utf8 qualifiedName) {
    bool same;
    NameCache::Entry& entry =
        m_names->lookup(NameCache::Kind::Plain, part(qualifiedName), {}, {}, same);
    if (same && entry.document == m_names->document()) {
        return entry.index;
    }
    if (!same) {
        NameCache::forget(entry);
        entry.qualifiedName.clear();
        appendUtf16(qualifiedName, entry.qualifiedName);
        // The entry is claimed for the new key only now that its text is complete.
        NameCache::claim(entry, NameCache::Kind::Plain, part(qualifiedName), {}, {});
    }
    entry.index = m_document->internName(entry.qualifiedName, {}, false);
    entry.document = m_names->document();
    return entry.index;
}

// Works like plainName(), keyed by all three parts, so a prefix bound to another URI is not taken
// for the same name. Prefix "a" with local name "b" gives "a:b"; an empty prefix gives "b" without
// a colon.
std::uint32_t DocumentBuilder::namespacedName(Utf8 namespaceURI, Utf8 prefix, Utf8 localName) {
    bool same;
    NameCache::Entry& entry = m_names->lookup(NameCache::Kind::Namespaced, part(namespaceURI),
                                              part(prefix), part(localName), same);
    if (same && entry.document == m_names->document()) {
        return entry.index;
    }
    if (!same) {
        // The qualified name is built only here, once per name the cache
        // has not met.
        NameCache::forget(entry);
        entry.qualifiedName.clear();
        if (prefix.size != 0) {
            appendUtf16(prefix, entry.qualifiedName);
            entry.qualifiedName += u':';
        }
        appendUtf16(localName, entry.qualifiedName);
        entry.namespaceURI.clear();
        appendUtf16(namespaceURI, entry.namespaceURI);
        NameCache::claim(entry, NameCache::Kind::Namespaced, part(namespaceURI), part(prefix),
                         part(localName));
    }
    entry.index = m_document->internName(entry.qualifiedName, entry.namespaceURI, true);
    entry.document = m_names->document();
    return entry.index;
}

bool DocumentBuilder::inReadOnly() const {
    return m_current && m_current->readOnly();
}

// A child takes READ_ONLY from its parent, so nodes built below an entity reference become
// read-only without their callers setting it.
void DocumentBuilder::append(NodeImpl* child) {
    if (inReadOnly()) {
        child->set(NodeImpl::READ_ONLY, true);
    }
    TreeOps::appendRaw(m_current, child);
}

// Writes nothing, as the text is already in the tree. Forgetting the node makes the next text()
// start a new one. This must happen before a sibling is added, because relocatePendingText()
// relies on the pending node being the last child.
void DocumentBuilder::flushText() {
    m_pendingText = nullptr;
    m_pendingBytes = 0;
}

void DocumentBuilder::open(ParentNodeImpl* parent) {
    append(parent);
    m_current = parent;
    ++m_depth;
}

// Goes up through m_parent. At the document the call only ends the pending text, so a surplus end
// event cannot climb above the root.
void DocumentBuilder::close() {
    flushText();
    if (m_current == m_document || m_depth == 0) {
        return;
    }
    m_current = static_cast<ParentNodeImpl*>(m_current->m_parent);
    --m_depth;
}

void DocumentBuilder::documentType(Utf8 name, Utf8 publicId, Utf8 systemId, Utf8 internalSubset) {
    if (m_skipDepth) {
        return;
    }
    flushText();
    DocumentTypeImpl* dt = m_document->newDocumentType(plainName(name));
    dt->m_publicId = store(*m_document, publicId);
    dt->m_systemId = store(*m_document, systemId);
    dt->m_internalSubset = store(*m_document, internalSubset);
    TreeOps::appendRaw(m_document, dt);
}

// Replaces the text that documentType() stored; null clears it. Without a doctype the call does
// nothing.
void DocumentBuilder::internalSubset(Utf8 text) {
    DocumentTypeImpl* dt = m_document->doctype();
    if (dt == nullptr) {
        return;
    }
    if (text.isNull()) {
        dt->m_internalSubset = StrRef{};
        return;
    }
    dt->m_internalSubset = store(*m_document, text);
}

void DocumentBuilder::entityDecl(Utf8 name, Utf8 publicId, Utf8 systemId, Utf8 notationName) {
    DocumentTypeImpl* dt = m_document->doctype();
    if (dt == nullptr) {
        return;
    }
    // Equal names intern to equal indexes, so the scan compares integers. The first declaration of
    // an entity is kept and later ones are dropped, which is XML's rule for entities.
    std::uint32_t n = plainName(name);
    for (NodeImpl* e = dt->m_firstEntity; e; e = e->m_next) {
        if (e->nameIndex() == n) {
            return;
        }
    }
    EntityImpl* e = m_document->newEntity(n);
    e->m_publicId = store(*m_document, publicId);
    e->m_systemId = store(*m_document, systemId);
    e->m_notationName = store(*m_document, notationName);
    TreeOps::link(dt->m_firstEntity, dt, e, nullptr);
}

void DocumentBuilder::notationDecl(Utf8 name, Utf8 publicId, Utf8 systemId) {
    DocumentTypeImpl* dt = m_document->doctype();
    if (dt == nullptr) {
        return;
    }
    // As with entities, a repeated name leaves the first declaration in place.
    std::uint32_t n = plainName(name);
    for (NodeImpl* e = dt->m_firstNotation; e; e = e->m_next) {
        if (e->nameIndex() == n) {
            return;
        }
    }
    NotationImpl* notation = m_document->newNotation(n);
    notation->m_publicId = store(*m_document, publicId);
    notation->m_systemId = store(*m_document, systemId);
    TreeOps::link(dt->m_firstNotation, dt, notation, nullptr);
}

void DocumentBuilder::attributeDefault(Utf8 elementName, Utf8 attributeName, Utf8 value,
                                       bool isId) {
    if (m_skipDepth) {
        return;
    }
    std::u16string element(toScratch(elementName, 0));
    std::u16string attribute(toScratch(attributeName, 1));
    // A null value is stored as an empty string.
    StrRef stored = store(*m_document, value.isNull() ? Utf8("", 0) : value);
    m_document->addAttributeDefault(element, attribute, stored, isId);
}

// Directs the events that follow into the children of the declared entity. An entity that is
// undeclared, already has children or has a notation name (an unparsed entity) is skipped instead,
// as is one begun during a skip. endEntity() must follow even when the result is false, since it
// takes back the skip count.
bool DocumentBuilder::beginEntity(Utf8 name) {
    flushText();
    DocumentTypeImpl* dt = m_document->doctype();
    EntityImpl* entity = nullptr;
    if (dt && !m_skipDepth) {
        std::uint32_t n = plainName(name);
        for (NodeImpl* e = dt->m_firstEntity; e; e = e->m_next) {
            if (e->nameIndex() == n) {
                entity = static_cast<EntityImpl*>(e);
                break;
            }
        }
    }
    if (entity == nullptr || entity->m_firstChild != nullptr || !entity->m_notationName.isNull()) {
        ++m_skipDepth;
        return false;
    }
    // The way back has to be saved, because the entity's parent is the doctype and not the node
    // that was current.
    m_saved.push_back(m_current);
    m_current = entity;
    ++m_depth;
    return true;
}

void DocumentBuilder::endEntity() {
    flushText();
    if (m_skipDepth) {
        --m_skipDepth;
        return;
    }
    if (!m_saved.empty()) {
        m_current = m_saved.back();
        m_saved.pop_back();
        --m_depth;
    }
}

void DocumentBuilder::startElement(Utf8 qualifiedName) {
    // Each start in skipped content adds one and its end takes one off, so the skip lasts until
    // the call that matches its beginning. From 1, an element holding one child element counts 2,
    // 3, 2, 1.
    if (m_skipDepth) {
        ++m_skipDepth;
        return;
    }
    flushText();
    open(m_document->newElement(plainName(qualifiedName)));
}

void DocumentBuilder::startElementNS(Utf8 namespaceURI, Utf8 prefix, Utf8 localName) {
    if (m_skipDepth) {
        ++m_skipDepth;
        return;
    }
    flushText();
    open(m_document->newElement(namespacedName(namespaceURI, prefix, localName)));
}

void DocumentBuilder::endElement() {
    if (m_skipDepth) {
        --m_skipDepth;
        return;
    }
    close();
}

void DocumentBuilder::addAttribute(AttrImpl* attr) {
    if (m_current->m_type != 1) {
        return;
    }
    auto* e = static_cast<ElementImpl*>(m_current);
    // Attributes are linked here and not through append(), so the read-only flag has to be passed
    // on separately.
    if (e->readOnly()) {
        attr->set(NodeImpl::READ_ONLY, true);
    }
    TreeOps::link(e->m_firstAttr, e, attr, nullptr);
}

void DocumentBuilder::attribute(Utf8 qualifiedName, Utf8 value, bool specified, bool isId) {
    if (m_skipDepth) {
        return;
    }
    // The value becomes a text child of the attribute; an empty value adds no child, as text()
    // ignores it.
    beginAttribute(qualifiedName, specified, isId);
    text(value);
    endAttribute();
}

void DocumentBuilder::attributeNS(Utf8 namespaceURI, Utf8 prefix, Utf8 localName, Utf8 value,
                                  bool specified, bool isId) {
    if (m_skipDepth) {
        return;
    }
    beginAttributeNS(namespaceURI, prefix, localName, specified, isId);
    text(value);
    endAttribute();
}

// Makes the attribute the current node, so that text and entity references that follow become its
// children until endAttribute() goes back to the element. An element must be current when this is
// called.
void DocumentBuilder::beginAttribute(Utf8 qualifiedName, bool specified, bool isId) {
    if (m_skipDepth) {
        ++m_skipDepth;
        return;
    }
    flushText();
    AttrImpl* attr = m_document->newAttr(plainName(qualifiedName), specified);
    attr->set(NodeImpl::IS_ID, isId);
    addAttribute(attr);
    m_current = attr;
    ++m_depth;
}

void DocumentBuilder::beginAttributeNS(Utf8 namespaceURI, Utf8 prefix, Utf8 localName,
                                       bool specified, bool isId) {
    if (m_skipDepth) {
        ++m_skipDepth;
        return;
    }
    flushText();
    AttrImpl* attr =
        m_document->newAttr(namespacedName(namespaceURI, prefix, localName), specified);
    attr->set(NodeImpl::IS_ID, isId);
    addAttribute(attr);
    m_current = attr;
    ++m_depth;
}

void DocumentBuilder::endAttribute() {
    if (m_skipDepth) {
        --m_skipDepth;
        return;
    }
    flushText();
    // Type 2 is the DOM's ATTRIBUTE_NODE. With another kind of node current, m_current stays where
    // it is.
    if (m_current->m_type == 2 && m_depth > 0) {
        m_current = static_cast<ParentNodeImpl*>(m_current->m_parent);
        --m_depth;
    }
}

// Comparing `added` with the room left under the limit keeps the sum from overflowing. Doubling
// the total makes repeated appends copy rarely: 10 units plus 5 give a capacity of 30. Above half
// the limit the capacity is the limit itself.
bool DocumentBuilder::grownCapacity(std::size_t length, std::size_t added,
                                    std::uint32_t& capacity) noexcept {
    if (length > kMaxTextUnits || added > kMaxTextUnits - length) {
        return false;
    }
    const std::size_t total = length + added;
    capacity = static_cast<std::uint32_t>(total > kMaxTextUnits / 2 ? kMaxTextUnits : total * 2);
    return true;
}

CharacterDataImpl* DocumentBuilder::addCharacterData(short type, Utf8 data) {
    if (data.size > kMaxTextUnits) {
        throw brenic_internal::ContentLimitError("text too long");
    }
    // Room for one unit per byte, converted in one pass; a shorter result
    // gives the tail back (inline data is the last thing carved).
    const auto bound = static_cast<std::uint32_t>(data.size);
    CharacterDataImpl* node = m_document->newCharacterData(type, bound);
    const auto units = static_cast<std::uint32_t>(convert(data, m_document->writableUnits(node)));
    // Five two-byte letters have a bound of 10, for which sizeFor gives 32 + 24 = 56 bytes. Their
    // 5 units need only 32 + 16 = 48, so 8 bytes go back to the block. Data in its own buffer just
    // gets the shorter length.
    if (units != bound) {
        if (node->has(NodeImpl::OWN_BUFFER)) {
            node->buffer()->setLength(units);
        } else {
            m_document->extendLast(node, CharacterDataImpl::sizeFor(bound),
                                   CharacterDataImpl::sizeFor(units));
            node->setInlineLength(units);
        }
    }
    append(node);
    return node;
}

void DocumentBuilder::text(Utf8 data) {
    if (m_skipDepth || data.size == 0) {
        return;
    }
    if (m_current == m_document) {
        return;  // no text at document level
    }
    if (m_pendingText == nullptr) {
        m_pendingText = addCharacterData(3, data);
        // The node's present size in its block, which extendLast needs as the old size when more
        // text arrives.
        m_pendingBytes = CharacterDataImpl::sizeFor(m_pendingText->length());
        return;
    }
    // Coalesce with the text node just made: grow it in place when it is the
    // last thing in its block, else move it whole to a new block while it
    // stays short enough to be inline there, else move its data to a growable
    // buffer. Room is reserved for one unit per byte and the unused part
    // given back.
    CharacterDataImpl* node = m_pendingText;
    std::uint32_t old = node->length();
    std::uint32_t capacity = 0;
    if (!grownCapacity(old, data.size, capacity)) {
        throw brenic_internal::ContentLimitError("text too long");
    }
    // An upper bound that counts one unit per new byte, so non-ASCII text may leave the inline
    // form before its real length requires it. The check above keeps it within kMaxTextUnits.
    const std::size_t total = old + data.size;
    if (!node->has(NodeImpl::OWN_BUFFER)) {
        std::size_t newBytes = CharacterDataImpl::sizeFor(static_cast<std::uint32_t>(total));
        if (total * sizeof(DOMChar) <= DocumentImpl::kMaxInlineBytes &&
            m_document->extendLast(node, m_pendingBytes, newBytes)) {
            // The new units go behind the old ones, which stay untouched, so strings sharing the
            // earlier units keep their content. After "ab", the text "cd" is written from index 2.
            const std::size_t now = old + convert(data, node->inlineUnits() + old);
            if (now != total) {
                const std::size_t fitted =
                    CharacterDataImpl::sizeFor(static_cast<std::uint32_t>(now));
                m_document->extendLast(node, newBytes, fitted);
                newBytes = fitted;
            }
            node->setInlineLength(static_cast<std::uint32_t>(now));
            m_pendingBytes = newBytes;
            return;
        }
        if (total * sizeof(DOMChar) <= DocumentImpl::kMaxInlineBytes) {
            relocatePendingText(data, old, total);
            return;
        }
        // Once the data is in a buffer, later calls pass over this whole branch and append there.
        StringBuffer* buffer = StringBuffer::create(node->inlineUnits(), old, capacity);
        m_document->setData(node, buffer);
    }
    StringBuffer* buffer = node->buffer();
    if (buffer->capacity() < total) {
        // The old buffer supplies the units, so the copy must be made before setData() puts the
        // new buffer in its slot.
        StringBuffer* bigger = StringBuffer::create(buffer->units(), old, capacity);
        m_document->setData(node, bigger);
        buffer = bigger;
    }
    buffer->setLength(static_cast<std::uint32_t>(old + convert(data, buffer->units() + old)));
}

// The pending text node, which cannot grow in place (its block has no room
// left after it), is made again in a new block with room for its units and
// `data`'s, and takes the old node's place as the last child: a copy of at
// most kMaxInlineBytes, where moving the units to a StringBuffer would cost
// an allocation of its own and a buffer slot. The old node's bytes stay
// unused in the old block.
void DocumentBuilder::relocatePendingText(Utf8 data, std::uint32_t old, std::size_t total) {
    CharacterDataImpl* node = m_pendingText;
    CharacterDataImpl* moved =
        m_document->newCharacterData(node->m_type, static_cast<std::uint32_t>(total));
    // Copying the flags keeps READ_ONLY, which is why appendRaw is enough below. The old node is
    // inline, so OWN_BUFFER does not come across.
    moved->m_flags = node->m_flags;
    moved->m_spare = node->m_spare;
    std::memcpy(moved->inlineUnits(), node->inlineUnits(), std::size_t(old) * sizeof(DOMChar));
    const std::size_t now = old + convert(data, moved->inlineUnits() + old);
    std::size_t bytes = CharacterDataImpl::sizeFor(static_cast<std::uint32_t>(total));
    if (now != total) {
        const std::size_t fitted = CharacterDataImpl::sizeFor(static_cast<std::uint32_t>(now));
        m_document->extendLast(moved, bytes, fitted);
        bytes = fitted;
    }
    moved->setInlineLength(static_cast<std::uint32_t>(now));
    // Appending puts the new node where the old one stood, because the pending node is the last
    // child: the methods that add a sibling call flushText() first.
    auto* parent = static_cast<ParentNodeImpl*>(node->m_parent);
    TreeOps::unlink(parent->m_firstChild, node);
    TreeOps::appendRaw(parent, moved);
    // The next text() must grow the new node; the old one is no longer in the tree.
    m_pendingText = moved;
    m_pendingBytes = bytes;
}

// Unlike text(), this makes a node even for empty data, and adjacent sections stay separate nodes.
// At document level the data is dropped.
void DocumentBuilder::cdata(Utf8 data) {
    if (m_skipDepth || m_current == m_document) {
        return;
    }
    flushText();
    addCharacterData(4, data);
}

// Comments, unlike text and CDATA sections, are also accepted directly under the document.
void DocumentBuilder::comment(Utf8 data) {
    if (m_skipDepth) {
        return;
    }
    flushText();
    addCharacterData(8, data);
}

void DocumentBuilder::processingInstruction(Utf8 target, Utf8 data) {
    if (m_skipDepth) {
        return;
    }
    flushText();
    std::uint32_t t = plainName(target);
    StrRef d;
    if (!data.isNull()) {
        d = store(*m_document, data);
    } else {
        // Null data becomes an empty string in static storage, which needs no room in the
        // document.
        d = StrRef{u"", 0};
    }
    append(m_document->newProcessingInstruction(t, d));
}

// The children come from the events up to endEntityReference(). READ_ONLY is set before open(), so
// that append() finds it on the parent and hands it down.
void DocumentBuilder::beginEntityReference(Utf8 name) {
    if (m_skipDepth) {
        ++m_skipDepth;
        return;
    }
    flushText();
    ParentNodeImpl* ref = m_document->newParent(5, plainName(name));
    ref->set(NodeImpl::READ_ONLY, true);
    open(ref);
}

void DocumentBuilder::endEntityReference() {
    if (m_skipDepth) {
        --m_skipDepth;
        return;
    }
    close();
}

// The one-call form: no events fill this node and m_current does not move. Its content is left to
// fillEntityReference(), called once the node is in the tree.
void DocumentBuilder::entityReference(Utf8 name) {
    if (m_skipDepth) {
        return;
    }
    flushText();
    ParentNodeImpl* ref = m_document->newParent(5, plainName(name));
    ref->set(NodeImpl::READ_ONLY, true);
    append(ref);
    TreeOps::fillEntityReference(ref);
}

// Gives up the document, so a second call returns an empty handle and the destructor has nothing
// to release. Nodes still open stay in the tree as they are.
DOM_Document DocumentBuilder::finish() {
    flushText();
    DocumentImpl* doc = m_document;
    m_document = nullptr;
    m_current = nullptr;
    if (doc == nullptr) {
        return DOM_Document();
    }
    DOM_Document result = HandleAccess::document(doc);
    // The builder's reference goes only after the handle is made; released earlier, the count
    // could reach 0 and destroy the document.
    doc->release();
    return result;
}

// Gives the bytes reserved by the document's storage, or 0 for an empty handle.
std::size_t DocumentBuilder::bytesHeld(const DOM_Document& document) {
    NodeImpl* impl = HandleAccess::impl(document);
    return impl ? storageOf(impl)->bytesReserved() : 0;
}

std::size_t DocumentBuilder::reservedBytes() noexcept {
    return DocumentImpl::reservedChunkBytes();
}
