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
//   m_word    one 32-bit word whose meaning depends on the kind; it is read
//             and written only through the accessor of each meaning:
//             nameIndex() for the named kinds, inlineLength() or bufferSlot()
//             for text, CDATA and comments (see CharacterDataImpl)
//
// Thread-safety: as the document's (DOM_Node).

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/DOM_Node.hpp"

#include <cassert>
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

protected:
    // Kept in declaration order so the head's layout does not change; the
    // kinds give it their meaning through the accessors below and in
    // CharacterDataImpl.
    std::uint32_t m_word;

public:
    NodeImpl* m_parent;
    NodeImpl* m_prev;
    NodeImpl* m_next;

    short type() const noexcept { return m_type; }
    bool has(Flag f) const noexcept { return (m_flags & f) != 0; }
    void set(Flag f, bool on) noexcept {
        m_flags = static_cast<std::uint8_t>(on ? (m_flags | f) : (m_flags & ~f));
    }
    bool readOnly() const noexcept { return has(READ_ONLY); }

    // Whether the kind has a name in the document's name table: element,
    // attribute, entity reference, entity, notation, document type, and
    // processing instruction (its target).
    bool named() const noexcept {
        switch (m_type) {
            case DOM_Node::ELEMENT_NODE:
            case DOM_Node::ATTRIBUTE_NODE:
            case DOM_Node::ENTITY_REFERENCE_NODE:
            case DOM_Node::ENTITY_NODE:
            case DOM_Node::PROCESSING_INSTRUCTION_NODE:
            case DOM_Node::DOCUMENT_TYPE_NODE:
            case DOM_Node::NOTATION_NODE:
                return true;
            default:
                return false;
        }
    }
    // The index of a named node's name in its document (DocumentImpl::name).
    std::uint32_t nameIndex() const noexcept {
        assert(named());
        return m_word;
    }
    void setNameIndex(std::uint32_t index) noexcept {
        assert(named());
        m_word = index;
    }

    // The document whose blocks hold this node (for a document, itself).
    DocumentImpl* storage() const noexcept;
};

static_assert(sizeof(NodeImpl) == 32, "node head must stay compact");
