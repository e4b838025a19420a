#pragma once

// DocumentImpl: a document node, and the owner of every node, string and
// name of its document.
//
// Storage. The document itself, its nodes and its strings are carved out of
// 4 KiB blocks that are aligned on their size; the head of each block
// records the document (first as its SharedHolder, so that handles reach the
// reference count inline), so any node finds its document from its own
// address (storageOf) and needs no pointer of its own. The document object
// sits in its first block, which is all that a small document starts with;
// the blocks after it come in chunks that double in size up to 1 MiB, so a
// big document makes few allocations. Strings too long for a block get their
// own heap array, also freed with the document. Character data that an edit
// produced lives in reference-counted StringBuffers, in a table of buffer
// slots (one per node that has one), whose references the document drops when
// it dies.
//
// Names. Element, attribute and other names are interned in a per-document
// table: each distinct (namespace URI, qualified name, namespace mode) is
// stored once, and nodes keep its 32-bit index.
//
// Lifetime. The document is reference counted (SharedHolder): every handle on
// any of its nodes and every DOMString that shares its storage holds one
// reference. When the last goes, destroy() frees everything at once; no tree
// walk, no recursion.
//
// Thread-safety: readers may share a document across threads; changes need
// one thread at a time. The id index of getElementById is rebuilt under its
// own mutex.

#include "platform/brenic/SharedHolder.hpp"
#include "platform/brenic/internal/CharacterDataImpl.hpp"
#include "platform/brenic/internal/DocumentOrder.hpp"
#include "platform/brenic/internal/DocumentTypeImpl.hpp"
#include "platform/brenic/internal/ElementImpl.hpp"
#include "platform/brenic/internal/ListPosition.hpp"
#include "platform/brenic/internal/ParentNodeImpl.hpp"
#include "platform/brenic/internal/ProcessingInstructionImpl.hpp"
#include "platform/brenic/internal/StrRef.hpp"
#include "platform/brenic/internal/TextImpl.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DocumentImpl final : public ParentNodeImpl, public SharedHolder {
public:
    static constexpr std::size_t kBlockSize = SharedHolder::kNodeBlockSize;
    // Strings and inline text up to this many bytes go in the blocks: at most
    // half a block, so that what is left at the end of a block stays small.
    static constexpr std::size_t kMaxInlineBytes = 2 * 1024;

    // One interned name. Without namespace processing (DOM Level 1 nodes)
    // only the qualified name is set; with it, the local name is the part of
    // the qualified name after the colon and the prefix the part before it.
    struct Name {
        StrRef qname;
        StrRef namespaceURI;
        std::uint32_t prefixLength;  // units before the colon; 0 without prefix
        bool namespaced;

        StrRef localName() const noexcept;
        StrRef prefix() const noexcept;
    };

    // A new document with one reference held by nobody yet (count 0).
    // `typeHolder`: the document only owns a document type that
    // DOM_DOMImplementation::createDocumentType made and that no document
    // uses yet; it reports itself as no owner document.
    static DocumentImpl* create(bool typeHolder = false);

    bool isTypeHolder() const noexcept { return m_typeHolder; }
    void adoptAsDocument() noexcept { m_typeHolder = false; }

    // --- storage ---
    // Every size carved from a block is a multiple of 8.
    static constexpr std::size_t round8(std::size_t n) { return (n + 7) & ~std::size_t(7); }
    // `bytes` (rounded to 8) from the current block; inline, since every
    // node and short string of a parse comes from here.
    void* allocate(std::size_t bytes) {
        bytes = round8(bytes);
        if (m_cursor == nullptr || std::size_t(m_end - m_cursor) < bytes) {
            newBlock();
        }
        void* result = m_cursor;
        m_cursor += bytes;
        return result;
    }
    // A copy of `count` units kept until the document dies; a null `units`
    // gives a null reference.
    StrRef storeUnits(const DOMChar* units, std::size_t count);
    StrRef storeUnits(std::u16string_view units, bool isNull = false) {
        return isNull ? StrRef{} : storeUnits(units.data() ? units.data() : u"", units.size());
    }
    // Room for `count` units kept until the document dies.
    DOMChar* allocateUnits(std::size_t count);
    // Grows the most recent allocation `block` (of `oldBytes`) to `newBytes`
    // in place when it is the last thing carved and the block has room.
    bool extendLast(void* block, std::size_t oldBytes, std::size_t newBytes) noexcept;
    // Bytes of the blocks in use (not counting blocks of a chunk not reached
    // yet, which stay untouched), long strings and the buffers of character
    // data (a buffer shared with another document counts in both).
    std::size_t bytesReserved() const noexcept { return m_bytesReserved; }
    // Bytes of the chunks that died documents left for later documents
    // (whole chunks of kFullChunkBytes, process-wide, at most the limit that
    // DocumentMemoryReserve sets): memory the C library counts as in use but
    // that no document holds.
    static std::size_t reservedChunkBytes() noexcept;
    static void setChunkReserveLimit(std::size_t bytes) noexcept;
    static std::size_t chunkReserveLimit() noexcept;
    static constexpr std::size_t kFullChunkBytes = 256 * kBlockSize;

    // --- names ---
    // The index of a name, interning it. An empty namespace URI means none.
    std::uint32_t internName(std::u16string_view qname, std::u16string_view namespaceURI,
                             bool namespaced);
    const Name& name(std::uint32_t index) const noexcept { return m_names[index]; }

    // --- nodes (unchecked: callers have validated names and structure) ---
    ElementImpl* newElement(std::uint32_t name);
    AttrImpl* newAttr(std::uint32_t name, bool specified);
    // Text, CDATA or comment node with `count` units of room inline (or in a
    // buffer when too long), length set; the caller fills the units.
    CharacterDataImpl* newCharacterData(short type, std::uint32_t count);
    CharacterDataImpl* newCharacterData(short type, const DOMChar* units, std::uint32_t count);
    ProcessingInstructionImpl* newProcessingInstruction(std::uint32_t target, StrRef data);
    // A document fragment (`name` is ignored: it has none) or an entity reference.
    ParentNodeImpl* newParent(short type, std::uint32_t name);
    EntityImpl* newEntity(std::uint32_t name);
    NotationImpl* newNotation(std::uint32_t name);
    DocumentTypeImpl* newDocumentType(std::uint32_t name);

    // Units of writable room of a character data node made by
    // newCharacterData(type, count).
    DOMChar* writableUnits(CharacterDataImpl* node) noexcept {
        return node->has(OWN_BUFFER) ? m_textBuffers[node->bufferSlot()]->units()
                                     : node->inlineUnits();
    }
    // Replaces the data of a character data node (or a processing
    // instruction) by `buffer`, which the node then holds a reference on.
    void setData(NodeImpl* node, StringBuffer* buffer);
    StringBuffer* textBuffer(std::uint32_t slot) const noexcept { return m_textBuffers[slot]; }

    // --- changes ---
    // The change counter: bumped by every change of the document's trees,
    // data or attributes; caches compare it.
    std::uint64_t stamp() const noexcept { return m_stamp; }
    void changed() noexcept {
        m_order.drop();
        ++m_stamp;
        m_lastChange = ChildChange{};
    }
    // The change that made the current stamp, when it is one that a child
    // list can follow without a walk: `child` appended at the end of
    // `parent`'s children, or `child`, the last of them, removed. Null
    // `parent` for any other change.
    struct ChildChange {
        const NodeImpl* parent = nullptr;
        const NodeImpl* child = nullptr;
        bool removed = false;
    };
    void childAppended(const NodeImpl* parent, const NodeImpl* child) noexcept {
        changed();
        m_lastChange = ChildChange{parent, child, false};
    }
    void lastChildRemoved(const NodeImpl* parent, const NodeImpl* child) noexcept {
        changed();
        m_lastChange = ChildChange{parent, child, true};
    }
    const ChildChange& lastChange() const noexcept { return m_lastChange; }

    // The position of the child list of `parent` (`kind` 0) or of one of a
    // node's maps (`kind` 1 to 3), made on first use and kept until the
    // document dies. Safe on reader threads (a mutex guards the table).
    ListPosition* listPosition(const NodeImpl* owner, unsigned int kind);

    // The position of `node`, a node of this document, in document order:
    // see DocumentOrder (0 for a node outside the tree).
    std::uint32_t orderOf(const NodeImpl* node) const { return m_order.of(this, m_stamp, node); }

    // The element in the tree with an ID attribute of this value.
    ElementImpl* elementById(std::u16string_view id);

    // --- attribute defaults of the document type ---
    // Records that elements named `element` get attribute `attribute` with
    // `value` by default (the first declaration counts, as in XML).
    void addAttributeDefault(std::u16string_view element, std::u16string_view attribute,
                             StrRef value, bool isId);
    // The default for that element and attribute name, or null.
    struct AttributeDefault {
        std::u16string attribute;
        StrRef value;
        bool isId;
    };
    const AttributeDefault* attributeDefault(std::u16string_view element,
                                             std::u16string_view attribute) const;
    // Takes over every default of `other` (for a copy of that document).
    void copyAttributeDefaults(const DocumentImpl& other);
    // Every default for elements of that name, or null.
    const std::vector<AttributeDefault>* attributeDefaults(std::u16string_view element) const;

    // The document type and document element among the children.
    DocumentTypeImpl* doctype() const noexcept;
    ElementImpl* documentElement() const noexcept;

protected:
    void destroy() noexcept override;

private:
    struct BlockHead {
        SharedHolder* holder;  // must stay first: see SharedHolder::ofNode
        DocumentImpl* document;
    };
    struct NameKey {
        std::u16string_view qname;
        std::u16string_view namespaceURI;
        bool namespaced;
        bool operator==(const NameKey& o) const noexcept {
            return namespaced == o.namespaced && qname == o.qname && namespaceURI == o.namespaceURI;
        }
    };
    struct NameKeyHash {
        std::size_t operator()(const NameKey& k) const noexcept;
    };

    explicit DocumentImpl(bool typeHolder);
    ~DocumentImpl() override;
    void newBlock();

    // Blocks after the first come from chunks of several blocks (one, then
    // doubling to kMaxChunkBlocks), so that few, large allocations serve a
    // big document and a small one takes little more than it uses.
    static constexpr std::size_t kMaxChunkBlocks = 256;
    std::vector<void*> m_chunks;
    std::vector<std::size_t> m_chunkSizes;  // bytes of each chunk
    char* m_chunkNext = nullptr;
    char* m_chunkEnd = nullptr;
    std::size_t m_chunkBlocks = 1;
    char* m_cursor = nullptr;
    char* m_end = nullptr;
    std::size_t m_bytesReserved = 0;
    std::vector<DOMChar*> m_longStrings;
    std::vector<NodeImpl*> m_bufferHolders;    // processing instructions with a buffer
    std::vector<StringBuffer*> m_textBuffers;  // the buffer slots of character data
    std::vector<Name> m_names;
    std::unordered_map<NameKey, std::uint32_t, NameKeyHash> m_nameIndex;
    // The name found or made last: runs of one name skip the hash lookup.
    std::uint32_t m_lastName = UINT32_MAX;
    std::uint64_t m_stamp = 1;
    bool m_typeHolder;

    std::unordered_map<std::u16string, std::vector<AttributeDefault>> m_defaults;

    // A cache of reads: made by const lookups (see DocumentOrder).
    mutable DocumentOrder m_order;
    ChildChange m_lastChange;

    std::mutex m_listMutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<ListPosition>> m_listPositions;

    std::mutex m_idMutex;
    std::uint64_t m_idStamp = 0;
    std::unordered_map<std::u16string, ElementImpl*> m_ids;

    friend class NodeImpl;
    friend DocumentImpl* storageOf(const NodeImpl* node) noexcept;
};

// The document whose blocks hold `node`.
inline DocumentImpl* storageOf(const NodeImpl* node) noexcept {
    auto address = reinterpret_cast<std::uintptr_t>(node);
    return reinterpret_cast<const DocumentImpl::BlockHead*>(address &
                                                            ~(DocumentImpl::kBlockSize - 1))
        ->document;
}
