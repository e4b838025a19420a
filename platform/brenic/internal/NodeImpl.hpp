#pragma once

// NodeImpl: the common head of every node of a document (32 bytes).
//
// Nodes are plain structs carved out of their document's blocks; they have
// no virtual functions and no destructor work (see DocumentImpl). The kind
// is the DOM node type in m_type; the layout of the rest depends on it:
//
//   m_parent  the parent node; for an attribute, its owner element; for an
//             entity or notation, its document type
//   m_prev    the previous sibling; the first child's m_prev is the LAST
//             child, so a parent finds both ends through its first child
//   m_next    the next sibling, null for the last
//   m_word    the name index (element, attribute, entity reference, entity,
//             notation, document type, processing instruction target) or,
//             for text, CDATA and comments, the data length or buffer slot
//             (see CharacterDataImpl)
//
// Thread-safety: as the document's (DOM_Node).

#include "platform/brenic/BrenicDefs.hpp"

#include <cstdint>

class DocumentImpl;

class NodeImpl {
public:
    enum Flag : std::uint8_t {
        READ_ONLY = 1,  // part of an entity, entity reference or document type
        SPECIFIED = 2,  // an attribute that the document gave (not a DTD default)
        IS_ID = 4,      // an attribute of type ID
        OWN_BUFFER = 8  // the data lives in a StringBuffer (see CharacterDataImpl)
    };

    std::uint8_t m_type;
    std::uint8_t m_flags;
    std::uint16_t m_spare;
    std::uint32_t m_word;
    NodeImpl* m_parent;
    NodeImpl* m_prev;
    NodeImpl* m_next;

    short type() const noexcept { return m_type; }
    bool has(Flag f) const noexcept { return (m_flags & f) != 0; }
    void set(Flag f, bool on) noexcept {
        m_flags = static_cast<std::uint8_t>(on ? (m_flags | f) : (m_flags & ~f));
    }
    bool readOnly() const noexcept { return has(READ_ONLY); }

    // The document whose blocks hold this node (for a document, itself).
    DocumentImpl* storage() const noexcept;
};

static_assert(sizeof(NodeImpl) == 32, "node head must stay compact");
