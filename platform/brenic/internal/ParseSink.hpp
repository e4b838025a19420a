#pragma once

// The events that the libxml2 driver hands to the two parsers, in UTF-8.
//
// Every range points into libxml2's buffers or the driver's scratch space and
// is valid only during the call. Names come both whole (qualified name as
// written) and split (prefix, local name, namespace URI; the split parts are
// empty when namespace processing is off).

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace brenic_internal {

struct Utf8 {
    const char* data = nullptr;
    std::size_t size = 0;

    Utf8() = default;
    Utf8(const char* bytes, std::size_t length) : data(bytes), size(length) {}
    // A terminated string; null gives the empty range.
    static Utf8 of(const unsigned char* text) {
        const char* chars = reinterpret_cast<const char*>(text);
        return chars == nullptr ? Utf8() : Utf8(chars, std::strlen(chars));
    }
    bool empty() const { return size == 0; }
    bool isNull() const { return data == nullptr; }
};

// The declared type of an attribute, in the order of the DTD keywords.
enum class AttributeType : unsigned char {
    Undeclared,
    CData,
    Id,
    IdRef,
    IdRefs,
    Entity,
    Entities,
    NmToken,
    NmTokens,
    Enumeration,
    Notation
};

struct AttributeEvent {
    Utf8 qname;
    Utf8 localName;
    Utf8 prefix;
    Utf8 uri;  // null when the attribute is in no namespace
    Utf8 value;
    AttributeType type = AttributeType::Undeclared;
    bool specified = true;
};

struct ElementEvent {
    Utf8 qname;
    Utf8 localName;
    Utf8 prefix;
    Utf8 uri;  // null when the element is in no namespace
    const AttributeEvent* attributes = nullptr;
    std::size_t attributeCount = 0;
};

// An entity declared in the DTD. `value` is the replacement text of an
// internal entity (null for an external one); `notation` names the notation
// of an unparsed entity.
struct EntityDeclEvent {
    Utf8 name;
    Utf8 publicId;
    Utf8 systemId;
    Utf8 notation;
    Utf8 value;
};

// What a node counts against the entity expansion limit besides its text
// (ParseSink::endEntityReference), and what a reference counts besides its
// replacement text.
constexpr std::size_t kNodeExpansionCost = 16;

// Thrown by a sink for content it cannot hold (a text node past its length
// limit, say). The driver reports it as a fatal error at the current place,
// with what() as the message, and ends the parse; it is not passed on as an
// application's exception would be.
class ContentLimitError : public std::length_error {
public:
    using std::length_error::length_error;
};

class ParseSink {
public:
    virtual ~ParseSink() = default;

    virtual void startDocument() = 0;
    virtual void endDocument() = 0;
    virtual void startElement(const ElementEvent& element) = 0;
    virtual void endElement(const ElementEvent& element) = 0;
    virtual void characters(Utf8 text) = 0;
    virtual void ignorableWhitespace(Utf8 text) = 0;
    virtual void cdata(Utf8 text) = 0;
    virtual void comment(Utf8 text) = 0;
    virtual void processingInstruction(Utf8 target, Utf8 data) = 0;
    // The replacement content of a general entity reference in content comes
    // between these two calls; they nest. endEntityReference returns the
    // size (in the units of the expansion limit: bytes of text plus
    // kNodeExpansionCost per node) of any content the sink added by itself,
    // such as a copy of the entity's content; the driver counts it against
    // the limit.
    virtual void startEntityReference(Utf8 name) = 0;
    virtual std::size_t endEntityReference(Utf8 name) = 0;
    // As startEntityReference, for the content of an entity that the sink
    // has had before from another reference and now has again: because
    // other namespace bindings are in scope here, so that the names in it
    // are bound otherwise, or because the parse validates. A copy of the
    // earlier content would not do.
    virtual void startReparsedEntityReference(Utf8 name) { startEntityReference(name); }
    // The document type declaration: its name and external ids at its start,
    // then its declarations, then endDoctype with the internal subset as
    // written between the brackets (null when there is none, or it is
    // empty).
    virtual void startDoctype(Utf8 name, Utf8 publicId, Utf8 systemId) = 0;
    virtual void entityDecl(const EntityDeclEvent& entity) = 0;
    virtual void notationDecl(Utf8 name, Utf8 publicId, Utf8 systemId) = 0;
    // A default value declared for an attribute (names as the DTD writes
    // them; the value normalised as its type requires). Only the first
    // declaration of an attribute of an element is reported.
    virtual void attributeDefault(Utf8 element, Utf8 attribute, Utf8 value, AttributeType type) = 0;
    virtual void endDoctype(Utf8 internalSubset) = 0;
    // Whether the sink needs the replacement content of the internal entity
    // `name`. After the document element the driver asks this of every
    // internal entity and gives the content of each one wanted between
    // startEntityContent and endEntityContent; a reference inside comes as
    // usual, with content between its two calls when this says so. By
    // default nothing is wanted.
    virtual bool wantsEntityContent(Utf8 name) {
        (void)name;
        return false;
    }
    virtual void startEntityContent(Utf8 name) { (void)name; }
    virtual void endEntityContent() {}
};

}  // namespace brenic_internal
