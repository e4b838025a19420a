#pragma once

// DocumentBuilder: builds a whole document in one streaming pass, for the
// parsers, without the checked public DOM operations.
//
// Input strings are UTF-8 byte ranges (Utf8 below), converted straight into
// the document's own storage; names are interned in the document's name
// table. Invalid UTF-8 becomes U+FFFD. The builder trusts its caller: names
// are not checked and the calls must nest properly (the rules below).
//
// Calls, in document order:
//   documentType(...)                once, before the document element
//     internalSubset(text)            (optional) the subset text, if known late
//     entityDecl(...) / notationDecl(...) / attributeDefault(...)
//     beginEntity(name) ... endEntity()   a parsed entity's replacement
//                                         content, built with the content
//                                         calls below; read-only
//   startElement(qname) or startElementNS(uri, prefix, local)
//     attribute(...) / attributeNS(...)   right after the start, before any
//                                         child; or beginAttribute(NS)(...)
//                                         text()/entityReference...
//                                         endAttribute() for a value made of
//                                         text and entity references
//     text / cdata / comment / processingInstruction
//     beginEntityReference(name) ... endEntityReference()
//         the reference's replacement content, built with the content calls
//         in between; every node inside is read-only
//     entityReference(name)
//         a reference whose read-only children copy the declared entity's
//         (none when the entity is unknown or was not given content)
//   endElement()
//   finish()                         the document; the builder is then spent
//
// Adjacent text() calls coalesce into one text node (grown in place in the
// document's block when possible). Comments and processing instructions may
// also come before and after the document element; text and CDATA there
// (only white space in XML) are dropped. With startElement and
// attribute the nodes are DOM Level 1 nodes (no namespace URI, prefix or
// local name); the NS forms give namespace URI (empty or null: none), prefix
// (empty or null: none) and local name.
//
// Limits: a text, CDATA, comment or processing instruction node holds at
// most kMaxTextUnits code units (2^31 - 1). Content that would pass it,
// counting the worst case of one unit per UTF-8 byte, throws
// brenic_internal::ContentLimitError ("text too long") and adds nothing.
//
// Ownership: the builder holds the document being built; finish() hands it
// over as a DOM_Document. A builder destroyed before finish() frees what it
// built. A name cache lent to the builder stays the lender's.
// Thread-safety: one thread at a time, and the lent cache is then used by
// this builder only.

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/DOM_Document.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class DocumentImpl;
class NodeImpl;
class ParentNodeImpl;
class ElementImpl;
class AttrImpl;
class CharacterDataImpl;
class NameCache;

class DocumentBuilder {
public:
    // A run of UTF-8 bytes; a null pointer is the null string.
    struct Utf8 {
        const char* data = nullptr;
        std::size_t size = 0;

        Utf8() = default;
        Utf8(const char* bytes, std::size_t count) : data(bytes), size(count) {}
        Utf8(const unsigned char* bytes, std::size_t count)
            : data(reinterpret_cast<const char*>(bytes)), size(count) {}
        // A 0-terminated string (or null).
        Utf8(const char* terminated)
            : data(terminated), size(terminated ? std::strlen(terminated) : 0) {}
        Utf8(const std::string& s) : data(s.data()), size(s.size()) {}
        // A 0-terminated string of unsigned bytes (libxml2's xmlChar), or null.
        static Utf8 terminated(const unsigned char* bytes) {
            return Utf8(reinterpret_cast<const char*>(bytes));
        }
        bool isNull() const { return data == nullptr; }
    };

    // The most code units one character data node holds.
    static constexpr std::size_t kMaxTextUnits = 0x7FFFFFFF;

    // The capacity, in code units, of the buffer for a text node of `length`
    // units growing by up to `added`: twice the new length, capped at
    // kMaxTextUnits. False, and `capacity` untouched, when the new length
    // would pass kMaxTextUnits. Computed without overflow for any argument.
    static bool grownCapacity(std::size_t length, std::size_t added,
                              std::uint32_t& capacity) noexcept;

    // A builder with a name cache of its own.
    DocumentBuilder();
    // A builder that uses (and fills) `names`, a parser's cache kept across
    // its documents; `names` must outlive the builder.
    explicit DocumentBuilder(NameCache& names);
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    // The document type (read-only, with read-only entity and notation
    // maps). The internal subset is the text between the brackets, as
    // written (null: none).
    void documentType(Utf8 name, Utf8 publicId, Utf8 systemId, Utf8 internalSubset);
    // Sets (or replaces) the internal subset text of the document type made
    // by documentType, for callers that learn it only after its declarations.
    void internalSubset(Utf8 text);
    // An entity: parsed when notationName is null (give its content with
    // beginEntity/endEntity), unparsed otherwise. A second declaration of a
    // name is ignored, as XML says.
    void entityDecl(Utf8 name, Utf8 publicId, Utf8 systemId, Utf8 notationName);
    void notationDecl(Utf8 name, Utf8 publicId, Utf8 systemId);
    // A default value that the document type declares for attribute
    // `attributeName` of elements named `elementName` (qualified names as
    // written in the DTD). Removing such an attribute through the DOM puts it
    // back with this value, unspecified. The first declaration counts.
    void attributeDefault(Utf8 elementName, Utf8 attributeName, Utf8 value, bool isId = false);
    // The replacement content of a declared entity follows, until endEntity.
    // Returns false (and the content calls up to endEntity are dropped) when
    // the entity is not declared or already has content.
    bool beginEntity(Utf8 name);
    void endEntity();

    void startElement(Utf8 qualifiedName);
    void startElementNS(Utf8 namespaceURI, Utf8 prefix, Utf8 localName);
    void endElement();

    // An attribute of the element just started. `specified` is false for a
    // value that a DTD default supplied; `isId` marks an attribute of type
    // ID (found by getElementById). An empty value gives no children.
    void attribute(Utf8 qualifiedName, Utf8 value, bool specified = true, bool isId = false);
    void attributeNS(Utf8 namespaceURI, Utf8 prefix, Utf8 localName, Utf8 value,
                     bool specified = true, bool isId = false);
    // An attribute whose value is given by the content calls that follow
    // (text and entity references), up to endAttribute.
    void beginAttribute(Utf8 qualifiedName, bool specified = true, bool isId = false);
    void beginAttributeNS(Utf8 namespaceURI, Utf8 prefix, Utf8 localName, bool specified = true,
                          bool isId = false);
    void endAttribute();

    void text(Utf8 data);
    void cdata(Utf8 data);
    void comment(Utf8 data);
    void processingInstruction(Utf8 target, Utf8 data);

    void beginEntityReference(Utf8 name);
    void endEntityReference();
    void entityReference(Utf8 name);

    // Nesting depth of open elements, attributes, entities and references.
    std::size_t depth() const { return m_depth; }

    // The finished document. Unclosed elements are closed.
    DOM_Document finish();

    // The bytes a document holds for its nodes, names and strings (its
    // blocks, long strings and character data buffers): what a memory
    // comparison should count. The name index and other bookkeeping of the
    // document object are not included.
    static std::size_t bytesHeld(const DOM_Document& document);
    // The bytes of blocks that dead documents left in the process-wide reserve
    // for later ones: allocated from the C library but held by no document.
    static std::size_t reservedBytes() noexcept;

private:
    std::u16string_view toScratch(Utf8 bytes, std::size_t slot);
    std::uint32_t plainName(Utf8 qualifiedName);
    std::uint32_t namespacedName(Utf8 namespaceURI, Utf8 prefix, Utf8 localName);
    void append(NodeImpl* child);
    void flushText();
    CharacterDataImpl* addCharacterData(short type, Utf8 data);
    void relocatePendingText(Utf8 data, std::uint32_t old, std::size_t total);
    void addAttribute(AttrImpl* attr);
    void open(ParentNodeImpl* parent);
    void close();
    bool inReadOnly() const;

    std::unique_ptr<NameCache> m_ownNames;  // when no parser lent its cache
    NameCache* m_names;
    DocumentImpl* m_document;
    ParentNodeImpl* m_current;
    CharacterDataImpl* m_pendingText = nullptr;
    std::size_t m_pendingBytes = 0;
    std::size_t m_depth = 0;
    std::size_t m_skipDepth = 0;           // > 0 while dropping content of a refused beginEntity
    std::vector<ParentNodeImpl*> m_saved;  // where beginEntity came from
    std::u16string m_scratch[3];
};
