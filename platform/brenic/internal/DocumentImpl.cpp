/*
 * Gives a document its storage and makes its nodes in it. Strings and nodes are carved by
 * advancing a cursor through aligned blocks; when a block runs out, newBlock() moves to the next
 * one of the current chunk, or gets a new chunk from the process-wide reserve or the C library.
 * Names are interned first, and the node makers then take the resulting index; the nodes they
 * return are not yet linked into a tree. Lookups that are costly to repeat, such as elements by
 * ID, are cached here, the ID table against the change stamp. Node destructors are not run, so
 * whatever a node refers to outside the blocks must also be recorded in the document, whose
 * destructor releases it.
 */
#include "platform/brenic/internal/DocumentImpl.hpp"

#include "platform/brenic/DocumentMemoryReserve.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Counts the capacity rather than the length, so text that grows within the buffer's spare room
// leaves m_bytesReserved correct.
std::size_t bufferBytes(const StringBuffer* b) {
    return sizeof(StringBuffer) + std::size_t(b->capacity()) * sizeof(DOMChar);
}

// Full-size chunks of documents that died, kept for the next documents so
// that a program parsing one document after another works in memory it has
// already touched, instead of handing it back to the system and taking fresh
// pages (zeroed by a fault each) for the next parse. At most the limit is
// kept (DocumentMemoryReserve); the rest is freed. Any thread may put and
// take (under a mutex). The reserve itself is never destroyed, so that
// documents that die during static destruction still find it; its chunks
// stay reachable until exit.
class ChunkReserve {
public:
    static ChunkReserve& instance() {
        static ChunkReserve* const reserve = new ChunkReserve();
        return *reserve;
    }
    void* take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An empty reserve is a normal case, not an error: newBlock() then allocates a chunk
        // itself.
        if (m_chunks.empty()) {
            return nullptr;
        }
        // The memory comes back with the dead document's contents still in it, so whatever is
        // carved from it has to be initialised.
        void* chunk = m_chunks.back();
        m_chunks.pop_back();
        m_bytes.store(m_chunks.size() * DocumentImpl::kFullChunkBytes, std::memory_order_relaxed);
        return chunk;
    }
    // Keeps `chunk` (a full-size chunk) or frees it when the reserve is full.
    void give(void* chunk) noexcept {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Tests the size after adding the chunk. With a limit of 3 MiB and 1 MiB chunks, the
            // third is kept (3 <= 3) and a fourth is freed; a limit below 1 MiB keeps none.
            if ((m_chunks.size() + 1) * DocumentImpl::kFullChunkBytes <= m_limit) {
                // The vector may have to grow here, and an exception must not leave this function:
                // it is noexcept and runs inside the document's destructor.
                try {
                    m_chunks.push_back(chunk);
                    m_bytes.store(m_chunks.size() * DocumentImpl::kFullChunkBytes,
                                  std::memory_order_relaxed);
                    return;
                } catch (...) {
                    // No room to record it: free it below.
                }
            }
        }
        std::free(chunk);
    }
    // Sets the limit and frees the chunks above it.
    void setLimit(std::size_t bytes) noexcept {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_limit = bytes;
        // The limit need not be a multiple of the chunk size. With four 1 MiB chunks and a limit
        // of 2.5 MiB, two are freed and two stay.
        while (!m_chunks.empty() && m_chunks.size() * DocumentImpl::kFullChunkBytes > bytes) {
            std::free(m_chunks.back());
            m_chunks.pop_back();
        }
        m_bytes.store(m_chunks.size() * DocumentImpl::kFullChunkBytes, std::memory_order_relaxed);
    }
    std::size_t limit() noexcept {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_limit;
    }
    std::size_t bytes() const noexcept { return m_bytes.load(std::memory_order_relaxed); }

private:
    ChunkReserve() {
        // Room for as many chunks as the default limit allows, so give() does not need to grow the
        // vector unless the limit is raised.
        m_chunks.reserve(DocumentMemoryReserve::kDefaultLimitBytes / DocumentImpl::kFullChunkBytes);
    }

    std::mutex m_mutex;
    std::vector<void*> m_chunks;
    std::size_t m_limit = DocumentMemoryReserve::kDefaultLimitBytes;
    // Mirrors the size of m_chunks so that bytes() can read it without the mutex. It is a
    // statistic: a reader may see a value that is just out of date.
    std::atomic<std::size_t> m_bytes{0};
};

// Constructs a node in block memory and stamps its DOM node type. The type must match T, since
// other code casts nodes by m_type. The memory goes back with the block, without a destructor
// call.
template <typename T>
T* carve(DocumentImpl& doc, short type) {
    T* node = new (doc.allocate(sizeof(T))) T();
    node->m_type = static_cast<std::uint8_t>(type);
    return node;
}

}  // namespace

StrRef DocumentImpl::Name::localName() const noexcept {
    if (!namespaced) {
        return StrRef{};
    }
    if (prefixLength == 0) {
        return qname;
    }
    // Skips the prefix and its colon. For "xs:element" prefixLength is 2, so the local name starts
    // at unit 3 and has 10 - 2 - 1 = 7 units.
    return StrRef{qname.units + prefixLength + 1, qname.length - prefixLength - 1};
}

StrRef DocumentImpl::Name::prefix() const noexcept {
    if (!namespaced || prefixLength == 0) {
        return StrRef{};
    }
    return StrRef{qname.units, prefixLength};
}

std::size_t DocumentImpl::NameKeyHash::operator()(const NameKey& k) const noexcept {
    std::size_t h = std::hash<std::u16string_view>()(k.qname);
    if (!k.namespaceURI.empty()) {
        h ^= std::hash<std::u16string_view>()(k.namespaceURI) * 31u + 0x9e3779b9u;
    }
    // The same qualified name can be interned both with and without namespace processing; this
    // tends to keep the two apart in the table. NameKey's operator== makes the actual distinction.
    return h + (k.namespaced ? 1u : 0u);
}

// Every carving fits a fresh block: the document object in the first, and
// at most a character data node with kMaxInlineBytes of text in any other.
static_assert(sizeof(DocumentImpl) + 2 * sizeof(void*) + 8 <= DocumentImpl::kBlockSize,
              "the document object fits its first block");
// The two pointers stand for the BlockHead and the 8 for rounding. allocate() does not check the
// size again after newBlock(), so a carving larger than a fresh block would run past its end.
static_assert(DocumentImpl::kMaxInlineBytes + sizeof(CharacterDataImpl) + 2 * sizeof(void*) + 8 <=
                  DocumentImpl::kBlockSize,
              "inline text fits a block");

DocumentImpl* DocumentImpl::create(bool typeHolder) {
    // The alignment equals the size, so clearing the low address bits of anything in the block
    // gives its head; storageOf() and destroy() depend on this.
    void* memory = std::aligned_alloc(kBlockSize, kBlockSize);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    auto* head = static_cast<BlockHead*>(memory);
    char* place = static_cast<char*>(memory) + round8(sizeof(BlockHead));
    DocumentImpl* doc;
    try {
        doc = new (place) DocumentImpl(typeHolder);
    } catch (...) {
        std::free(memory);
        throw;
    }
    // The two pointers can differ in value: SharedHolder is a further base class of DocumentImpl,
    // so the conversion may shift the address.
    head->holder = doc;
    head->document = doc;
    // Nodes and strings are carved from the rest of this first block, right behind the document
    // object.
    doc->m_cursor = place + round8(sizeof(DocumentImpl));
    doc->m_end = static_cast<char*>(memory) + kBlockSize;
    doc->m_bytesReserved = kBlockSize;
    return doc;
}

DocumentImpl::DocumentImpl(bool typeHolder) : ParentNodeImpl(), m_typeHolder(typeHolder) {
    m_type = 9;
    m_flags = 0;
    m_spare = 0;
    m_word = 0;
    m_parent = nullptr;
    m_prev = nullptr;
    m_next = nullptr;
    m_firstChild = nullptr;
}

DocumentImpl::~DocumentImpl() {
    // These nodes lie in the blocks, so their buffers have to be released before the chunks are
    // freed below.
    for (NodeImpl* node : m_bufferHolders) {
        static_cast<ProcessingInstructionImpl*>(node)->m_buffer->release();
    }
    for (StringBuffer* buffer : m_textBuffers) {
        buffer->release();
    }
    for (DOMChar* units : m_longStrings) {
        delete[] units;
    }
    // The first block holds this object: destroy() frees it. Chunks of full
    // size go to the reserve for the next document.
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        if (m_chunkSizes[i] == kFullChunkBytes) {
            ChunkReserve::instance().give(m_chunks[i]);
        } else {
            std::free(m_chunks[i]);
        }
    }
}

void DocumentImpl::destroy() noexcept {
    // The document object sits in its first block, so masking its address gives the pointer that
    // aligned_alloc returned, which is the one free() needs.
    void* own = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(this) & ~(kBlockSize - 1));
    this->~DocumentImpl();
    std::free(own);
}

// Makes a fresh block current. Whatever was left of the previous block stays unused. Chunks grow
// from 1 block to 2, 4 and so on up to 256, so the ninth and later ones are 1 MiB each and can be
// exchanged with the reserve.
void DocumentImpl::newBlock() {
    if (m_chunkNext == m_chunkEnd) {
        static_assert(kFullChunkBytes == kMaxChunkBlocks * kBlockSize,
                      "the reserve keeps chunks of the largest size");
        std::size_t bytes = m_chunkBlocks * kBlockSize;
        // Both tables get their room before the chunk is obtained, so the push_back calls below
        // cannot throw and lose it, and the two stay the same length.
        m_chunks.reserve(m_chunks.size() + 1);
        m_chunkSizes.reserve(m_chunks.size() + 1);
        void* chunk = bytes == kFullChunkBytes ? ChunkReserve::instance().take() : nullptr;
        if (chunk == nullptr) {
            chunk = std::aligned_alloc(kBlockSize, bytes);
        }
        if (chunk == nullptr) {
            throw std::bad_alloc();
        }
        m_chunks.push_back(chunk);
        m_chunkSizes.push_back(bytes);
        m_chunkNext = static_cast<char*>(chunk);
        m_chunkEnd = m_chunkNext + bytes;
        m_chunkBlocks = std::min(m_chunkBlocks * 2, kMaxChunkBlocks);
    }
    char* memory = m_chunkNext;
    m_chunkNext += kBlockSize;
    auto* head = reinterpret_cast<BlockHead*>(memory);
    // The head has to be written before anything is carved from the block, because nodes find
    // their document through it.
    head->holder = this;
    head->document = this;
    m_cursor = memory + round8(sizeof(BlockHead));
    m_end = memory + kBlockSize;
    // Counts blocks as they are reached, not when their chunk is allocated.
    m_bytesReserved += kBlockSize;
}

std::size_t DocumentImpl::reservedChunkBytes() noexcept {
    return ChunkReserve::instance().bytes();
}

void DocumentImpl::setChunkReserveLimit(std::size_t bytes) noexcept {
    ChunkReserve::instance().setLimit(bytes);
}

std::size_t DocumentImpl::chunkReserveLimit() noexcept {
    return ChunkReserve::instance().limit();
}

// Both sizes are rounded the way allocate() rounds them. Growing 20 bytes to 50 compares start +
// 24 with the cursor and needs 56 bytes between start and the end of the block. On false nothing
// has changed, and the caller has to move the data elsewhere.
bool DocumentImpl::extendLast(void* block, std::size_t oldBytes, std::size_t newBytes) noexcept {
    oldBytes = round8(oldBytes);
    newBytes = round8(newBytes);
    char* start = static_cast<char*>(block);
    if (start + oldBytes != m_cursor || std::size_t(m_end - start) < newBytes) {
        return false;
    }
    m_cursor = start + newBytes;
    return true;
}

DOMChar* DocumentImpl::allocateUnits(std::size_t count) {
    std::size_t bytes = count * sizeof(DOMChar);
    // 1024 units are 2048 bytes and still go in a block; 1025 units get a heap array of their own,
    // which m_longStrings keeps for the destructor.
    if (bytes > kMaxInlineBytes) {
        auto* units = new DOMChar[count];
        m_longStrings.push_back(units);
        m_bytesReserved += bytes;
        return units;
    }
    // An empty string still takes 8 bytes, so its address is not shared with the next thing
    // carved.
    return static_cast<DOMChar*>(allocate(bytes == 0 ? 8 : bytes));
}

// Null and empty stay distinct: null units give a null reference, while a count of 0 with a
// non-null pointer gives a non-null reference of length 0. The count must fit in 32 bits, the
// width in which the length is kept.
StrRef DocumentImpl::storeUnits(const DOMChar* units, std::size_t count) {
    if (units == nullptr) {
        return StrRef{};
    }
    DOMChar* copy = allocateUnits(count);
    if (count != 0) {
        std::memcpy(copy, units, count * sizeof(DOMChar));
    }
    return StrRef{copy, static_cast<std::uint32_t>(count)};
}

std::uint32_t DocumentImpl::internName(std::u16string_view qname, std::u16string_view namespaceURI,
                                       bool namespaced) {
    // UINT32_MAX means that no name has been interned yet.
    if (m_lastName != UINT32_MAX) {
        const Name& last = m_names[m_lastName];
        if (last.namespaced == namespaced && last.qname.view() == qname &&
            last.namespaceURI.view() == namespaceURI) {
            return m_lastName;
        }
    }
    NameKey key{qname, namespaceURI, namespaced};
    auto found = m_nameIndex.find(key);
    if (found != m_nameIndex.end()) {
        m_lastName = found->second;
        return found->second;
    }
    Name name;
    // A default-constructed view has a null pointer; replacing it with an empty literal makes the
    // stored qualified name non-null.
    name.qname = storeUnits(qname.data() ? qname.data() : u"", qname.size());
    name.namespaceURI =
        namespaceURI.empty() ? StrRef{} : storeUnits(namespaceURI.data(), namespaceURI.size());
    name.namespaced = namespaced;
    name.prefixLength = 0;
    if (namespaced) {
        // For "svg:rect" the colon is at 3, which becomes prefixLength. Names without namespace
        // processing are not searched, so a colon in them is an ordinary character.
        std::size_t colon = qname.find(u':');
        if (colon != std::u16string_view::npos) {
            name.prefixLength = static_cast<std::uint32_t>(colon);
        }
    }
    auto index = static_cast<std::uint32_t>(m_names.size());
    // This may move the table, so a reference obtained from name() must not be kept across a call
    // that adds a name. The index stays valid.
    m_names.push_back(name);
    // The key views the document's own copy, not the caller's text, which may be gone after the
    // call. Stored units do not move, even when m_names is reallocated.
    m_nameIndex.emplace(NameKey{name.qname.view(), name.namespaceURI.view(), namespaced}, index);
    m_lastName = index;
    return index;
}

ElementImpl* DocumentImpl::newElement(std::uint32_t name) {
    auto* e = carve<ElementImpl>(*this, 1);
    e->setNameIndex(name);
    return e;
}

AttrImpl* DocumentImpl::newAttr(std::uint32_t name, bool specified) {
    auto* a = carve<AttrImpl>(*this, 2);
    a->setNameIndex(name);
    a->set(SPECIFIED, specified);
    return a;
}

CharacterDataImpl* DocumentImpl::newCharacterData(short type, std::uint32_t count) {
    bool inlineData = std::size_t(count) * sizeof(DOMChar) <= kMaxInlineBytes;
    // Long data lives in a StringBuffer, so the node itself is then carved with no room for units.
    std::size_t bytes = CharacterDataImpl::sizeFor(inlineData ? count : 0);
    auto* node = new (allocate(bytes)) CharacterDataImpl();
    node->m_type = static_cast<std::uint8_t>(type);
    node->setInlineLength(count);
    if (!inlineData) {
        StringBuffer* buffer = StringBuffer::create(nullptr, 0, count);
        buffer->setLength(count);
        setData(node, buffer);
    }
    return node;
}

CharacterDataImpl* DocumentImpl::newCharacterData(short type, const DOMChar* units,
                                                  std::uint32_t count) {
    CharacterDataImpl* node = newCharacterData(type, count);
    // With a count of 0 the source pointer may be null, which memcpy does not allow.
    if (count != 0) {
        std::memcpy(writableUnits(node), units, std::size_t(count) * sizeof(DOMChar));
    }
    return node;
}

// The new buffer gets its reference before the old one loses its own, so passing the buffer that
// the node already holds does not free it. A processing instruction keeps the pointer itself,
// whereas character data keeps an index into m_textBuffers.
void DocumentImpl::setData(NodeImpl* node, StringBuffer* buffer) {
    if (node->m_type == 7) {
        auto* pi = static_cast<ProcessingInstructionImpl*>(node);
        if (!pi->has(OWN_BUFFER)) {
            // Recorded once, on the node's first buffer; a second entry would make the destructor
            // release the buffer twice.
            m_bufferHolders.push_back(node);
        }
        buffer->addRef();
        if (pi->has(OWN_BUFFER)) {
            pi->m_buffer->release();
        }
        pi->m_buffer = buffer;
    } else if (node->has(OWN_BUFFER)) {
        StringBuffer*& slot = m_textBuffers[static_cast<CharacterDataImpl*>(node)->bufferSlot()];
        buffer->addRef();
        // The slot is reused, so just the difference between the two buffers changes the count;
        // the slot pointer was counted when the slot was made.
        m_bytesReserved -= bufferBytes(slot);
        slot->release();
        slot = buffer;
        m_bytesReserved += bufferBytes(buffer);
    } else {
        m_textBuffers.push_back(buffer);
        buffer->addRef();
        m_bytesReserved += bufferBytes(buffer) + sizeof(StringBuffer*);
        static_cast<CharacterDataImpl*>(node)->setBufferSlot(
            static_cast<std::uint32_t>(m_textBuffers.size() - 1));
    }
    node->set(OWN_BUFFER, true);
}

ProcessingInstructionImpl* DocumentImpl::newProcessingInstruction(std::uint32_t target,
                                                                  StrRef data) {
    auto* pi = carve<ProcessingInstructionImpl>(*this, 7);
    pi->setNameIndex(target);
    pi->m_data = data;
    return pi;
}

ParentNodeImpl* DocumentImpl::newParent(short type, std::uint32_t name) {
    auto* p = carve<ParentNodeImpl>(*this, type);
    if (p->named()) {
        p->setNameIndex(name);  // an entity reference; a fragment has no name
    }
    return p;
}

EntityImpl* DocumentImpl::newEntity(std::uint32_t name) {
    auto* e = carve<EntityImpl>(*this, 6);
    e->setNameIndex(name);
    // Set at creation, as the DOM treats entities, notations and document types as read-only.
    e->set(READ_ONLY, true);
    return e;
}

NotationImpl* DocumentImpl::newNotation(std::uint32_t name) {
    auto* n = carve<NotationImpl>(*this, 12);
    n->setNameIndex(name);
    n->set(READ_ONLY, true);
    return n;
}

DocumentTypeImpl* DocumentImpl::newDocumentType(std::uint32_t name) {
    auto* d = carve<DocumentTypeImpl>(*this, 10);
    d->setNameIndex(name);
    d->set(READ_ONLY, true);
    return d;
}

DocumentTypeImpl* DocumentImpl::doctype() const noexcept {
    for (NodeImpl* c = m_firstChild; c; c = c->m_next) {
        if (c->m_type == 10) {
            return static_cast<DocumentTypeImpl*>(c);
        }
    }
    return nullptr;
}

ElementImpl* DocumentImpl::documentElement() const noexcept {
    for (NodeImpl* c = m_firstChild; c; c = c->m_next) {
        if (c->m_type == 1) {
            return static_cast<ElementImpl*>(c);
        }
    }
    return nullptr;
}

ListPosition* DocumentImpl::listPosition(const NodeImpl* owner, unsigned int kind) {
    // Nodes are aligned to 8 bytes, so the low three bits of the address are free to hold the
    // kind: owner 0x1040 with kind 2 gives key 0x1042. A kind above 7 would run into the address
    // bits.
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(owner) | kind;
    std::lock_guard<std::mutex> guard(m_listMutex);
    std::unique_ptr<ListPosition>& position = m_listPositions[key];
    if (!position) {
        position.reset(new ListPosition());
    }
    // The pointer stays valid after the lock is released and when the table rehashes, since the
    // table holds the ListPosition through a unique_ptr.
    return position.get();
}

ElementImpl* DocumentImpl::elementById(std::u16string_view id) {
    std::lock_guard<std::mutex> guard(m_idMutex);
    // m_idStamp starts at 0 and m_stamp at 1, so the first call builds the table. After that it is
    // rebuilt on the first lookup following a change, while other readers wait on the mutex.
    if (m_idStamp != m_stamp) {
        m_ids.clear();
        for (NodeImpl* n = m_firstChild; n; n = TreeOps::nextInTree(n, this)) {
            if (n->m_type != 1) {
                continue;
            }
            for (NodeImpl* a = static_cast<ElementImpl*>(n)->m_firstAttr; a; a = a->m_next) {
                if (a->has(IS_ID)) {
                    DOMString value = TreeOps::attrValue(a);
                    // emplace leaves an existing entry alone, so when two elements share an ID,
                    // the one met first in the walk is found.
                    m_ids.emplace(std::u16string(TreeOps::viewOf(value)),
                                  static_cast<ElementImpl*>(n));
                }
            }
        }
        // Set after the walk, so if the walk throws, the half-filled table is not taken for
        // current and the next call starts over.
        m_idStamp = m_stamp;
    }
    auto found = m_ids.find(std::u16string(id));
    return found == m_ids.end() ? nullptr : found->second;
}

void DocumentImpl::addAttributeDefault(std::u16string_view element, std::u16string_view attribute,
                                       StrRef value, bool isId) {
    if (attributeDefault(element, attribute)) {
        return;
    }
    // The names are copied but the value is just a reference, so its units must live as long as
    // this document; storeUnits() provides that.
    m_defaults[std::u16string(element)].push_back(
        AttributeDefault{std::u16string(attribute), value, isId});
}

const std::vector<DocumentImpl::AttributeDefault>* DocumentImpl::attributeDefaults(
    std::u16string_view element) const {
    // Most useful for documents without defaults: it avoids building a string for the lookup.
    if (m_defaults.empty()) {
        return nullptr;
    }
    auto found = m_defaults.find(std::u16string(element));
    return found == m_defaults.end() ? nullptr : &found->second;
}

const DocumentImpl::AttributeDefault* DocumentImpl::attributeDefault(
    std::u16string_view element, std::u16string_view attribute) const {
    if (m_defaults.empty()) {
        return nullptr;
    }
    auto found = m_defaults.find(std::u16string(element));
    if (found == m_defaults.end()) {
        return nullptr;
    }
    for (const AttributeDefault& d : found->second) {
        if (d.attribute == attribute) {
            // Points into a vector, so adding another default for the same element can invalidate
            // it.
            return &d;
        }
    }
    return nullptr;
}

void DocumentImpl::copyAttributeDefaults(const DocumentImpl& other) {
    for (const auto& entry : other.m_defaults) {
        for (const AttributeDefault& d : entry.second) {
            // The value is copied into this document's storage, because the other document may die
            // first. Defaults already present here win over those of the other document.
            addAttributeDefault(entry.first, d.attribute, storeUnits(d.value.units, d.value.length),
                                d.isId);
        }
    }
}
