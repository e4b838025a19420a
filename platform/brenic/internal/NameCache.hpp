#pragma once

// NameCache: the element and attribute names a parser met lately, with the
// UTF-16 forms and the name table index each was given.
//
// Building a document interns every element and attribute name in the
// document's name table, and most names repeat. An entry's slot is chosen
// from the addresses of the name's UTF-8 parts, which costs a few
// multiplications where hashing the bytes costs a step per byte: libxml2
// hands out one interned copy of each name for a whole parse, so a name
// keeps its slot. A hit is confirmed by comparing the bytes, so an address
// that now holds another name (a later parse, a scratch buffer) is a miss,
// never a wrong name. The entry also keeps the name's UTF-16 forms, built on
// a miss only, so that a name the parser met in an earlier document is
// interned into the new one without converting it again.
//
// Ownership: a parser keeps one cache for all its parses; a builder uses it
// for one document at a time and calls beginDocument first, which makes the
// indices of earlier documents stale. A reference to an entry stays valid
// until the next lookup. Thread-safety: one thread at a time; separate
// caches may be used on separate threads at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NameCache {
public:
    // One UTF-8 part of a name; a null pointer is an absent part.
    struct Part {
        const char* data = nullptr;
        std::size_t size = 0;
    };

    // Level 1 names (one part, the qualified name) and namespace names
    // (namespace URI, prefix, local name) are kept apart: the same bytes
    // give different names in the two.
    enum class Kind : unsigned char { None, Plain, Namespaced };

    struct Entry {
        Kind kind = Kind::None;  // None: the entry holds no name
        std::uint32_t sizes[3] = {};
        std::string bytes;  // the parts, one after another
        std::u16string qualifiedName;
        std::u16string namespaceURI;
        std::uint32_t document = 0;  // the document `index` belongs to; 0: none
        std::uint32_t index = 0;
    };

    static constexpr std::size_t kSlots = 512;

    NameCache() = default;
    NameCache(const NameCache&) = delete;
    NameCache& operator=(const NameCache&) = delete;

    // Starts a new document: the indices held so far belong to older ones.
    void beginDocument();
    // The document that beginDocument started last (never 0).
    std::uint32_t document() const { return m_document; }

    // The slot of the name; `same` tells whether it holds this name.
    Entry& lookup(Kind kind, Part a, Part b, Part c, bool& same);
    // A miss is filled in three steps: forget, then the caller writes the
    // UTF-16 forms, then claim gives the entry the name's bytes. An entry
    // matches no name between the first and the last, so an exception on
    // the way never leaves one whose forms are not those of its name.
    static void forget(Entry& entry);
    static void claim(Entry& entry, Kind kind, Part a, Part b, Part c);

private:
    std::vector<Entry> m_slots;
    std::uint32_t m_document = 0;
};
