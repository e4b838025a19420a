// LibxmlDriver, attribute values: declared types, references in values
// expanded, white space normalised.

#include "platform/brenic/internal/LibxmlDriver.hpp"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <string>

#include "platform/brenic/internal/LibxmlSupport.hpp"
#include "platform/brenic/internal/Utf.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// Decodes "#38" or "#x26" (without & and ;); returns false when malformed.
bool decodeCharRef(const char* text, std::size_t length, unsigned long& cp) {
    // An entity name such as "amp" fails here, which is how expandText() tells it from a character
    // reference.
    if (length < 2 || text[0] != '#') {
        return false;
    }
    const bool hex = text[1] == 'x';
    std::size_t i = hex ? 2 : 1;
    // "#x" with no digits is malformed.
    if (i >= length) {
        return false;
    }
    cp = 0;
    for (; i < length; ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        cp = cp * (hex ? 16 : 10) + digit;
        // Checking after each digit keeps the number small, so a long run of digits cannot
        // overflow it. For "#x26" the steps are 2, then 2 * 16 + 6 = 38.
        if (cp > 0x10FFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace driver_support {

AttributeType typeOf(int libxmlType) {
    switch (libxmlType) {
        case XML_ATTRIBUTE_CDATA:
            return AttributeType::CData;
        case XML_ATTRIBUTE_ID:
            return AttributeType::Id;
        case XML_ATTRIBUTE_IDREF:
            return AttributeType::IdRef;
        case XML_ATTRIBUTE_IDREFS:
            return AttributeType::IdRefs;
        case XML_ATTRIBUTE_ENTITY:
            return AttributeType::Entity;
        case XML_ATTRIBUTE_ENTITIES:
            return AttributeType::Entities;
        case XML_ATTRIBUTE_NMTOKEN:
            return AttributeType::NmToken;
        case XML_ATTRIBUTE_NMTOKENS:
            return AttributeType::NmTokens;
        case XML_ATTRIBUTE_ENUMERATION:
            return AttributeType::Enumeration;
        case XML_ATTRIBUTE_NOTATION:
            return AttributeType::Notation;
        default:
            return AttributeType::Undeclared;
    }
}

// Discards leading and trailing spaces and folds runs of spaces into one,
// as a non-CDATA attribute value requires.
void collapseSpaces(std::string& value) {
    // Compacts in place: the write index never passes the read position. In "  a  b " the leading
    // spaces are dropped because out is still 0, the middle run is written as one space when b
    // arrives, and the last space stays pending and is lost, giving "a b". Tabs and newlines are
    // kept.
    std::size_t out = 0;
    bool pendingSpace = false;
    for (char c : value) {
        if (c == ' ') {
            pendingSpace = out != 0;
            continue;
        }
        if (pendingSpace) {
            value[out++] = ' ';
            pendingSpace = false;
        }
        value[out++] = c;
    }
    value.resize(out);
}

AttributeEvent namespaceDeclaration(Utf8 qname, const xmlChar* prefix, Utf8 value,
                                    bool namespaces) {
    AttributeEvent a;
    a.qname = qname;
    // With namespaces on, "xmlns:p" gets local name "p" and prefix "xmlns", while a bare "xmlns"
    // gets local name "xmlns" and an empty prefix. With them off, the whole qualified name serves
    // as the local name and no URI is set.
    if (namespaces) {
        a.localName = prefix != nullptr ? range(prefix) : Utf8("xmlns", 5);
        a.prefix = prefix != nullptr ? Utf8("xmlns", 5) : Utf8();
        a.uri = Utf8(kXmlnsUri, kXmlnsUriLength);
    } else {
        a.localName = qname;
    }
    a.value = value;
    a.type = AttributeType::CData;
    return a;
}

}  // namespace driver_support

// Compares the value's text with the default in the DTD, so an attribute written out with exactly
// that text also counts as a default.
bool LibxmlDriver::isDeclaredDefault(_xmlNode* element, _xmlAttr* attribute,
                                     const std::string& value) const {
    if (element->doc == nullptr) {
        return false;
    }
    std::string elementName = chars(element->name);
    // A DTD declares attributes under the element's name as written, so the prefix has to be put
    // back in front of the local name.
    if (element->ns != nullptr && element->ns->prefix != nullptr) {
        elementName = std::string(chars(element->ns->prefix)) + ":" + elementName;
    }
    const xmlChar* prefix = attribute->ns != nullptr ? attribute->ns->prefix : nullptr;
    // The internal subset comes first because XML makes the first declaration of an attribute the
    // binding one.
    xmlDtdPtr subsets[2] = {element->doc->intSubset, element->doc->extSubset};
    for (xmlDtdPtr dtd : subsets) {
        if (dtd == nullptr) {
            continue;
        }
        xmlAttributePtr decl =
            xmlGetDtdQAttrDesc(dtd, xml(elementName.c_str()), attribute->name, prefix);
        if (decl != nullptr) {
            // The first declaration found settles the answer, even if it has no default; the
            // external subset is then not consulted.
            return decl->defaultValue != nullptr && decl->def != XML_ATTRIBUTE_IMPLIED &&
                   decl->def != XML_ATTRIBUTE_REQUIRED && value == chars(decl->defaultValue);
        }
    }
    return false;
}

AttributeType LibxmlDriver::attributeType(const unsigned char* element, const unsigned char* name,
                                          const unsigned char* prefix) const {
    // Without a parser context or a document there are no declarations to search.
    if (m_state.context == nullptr || m_state.context->myDoc == nullptr) {
        return AttributeType::Undeclared;
    }
    xmlDtdPtr subsets[2] = {m_state.context->myDoc->intSubset, m_state.context->myDoc->extSubset};
    for (xmlDtdPtr dtd : subsets) {
        if (dtd == nullptr) {
            continue;
        }
        xmlAttributePtr decl = xmlGetDtdQAttrDesc(dtd, element, name, prefix);
        if (decl != nullptr) {
            return typeOf(decl->atype);
        }
    }
    return AttributeType::Undeclared;
}

AttributeType LibxmlDriver::plainAttributeType(const unsigned char* element,
                                               const unsigned char* qname) const {
    int prefixLength = 0;
    // For "p:id" this gives a prefix length of 1 and a pointer to "id" inside qname, so nothing
    // has to be freed. Null means there is no prefix to split off, and the name is looked up
    // whole.
    const xmlChar* local = xmlSplitQName3(qname, &prefixLength);
    if (local == nullptr) {
        return attributeType(element, qname, nullptr);
    }
    // The prefix is copied because in qname it ends at a colon, while libxml2 expects a terminated
    // string.
    const std::string prefix(chars(qname), static_cast<std::size_t>(prefixLength));
    return attributeType(element, local, xml(prefix.c_str()));
}

void LibxmlDriver::decodeAttribute(const char* value, std::size_t length, AttributeType type,
                                   std::string& out) {
    out.clear();
    // Expansion has to come before collapsing, since entity text can bring in spaces of its own
    // that must be folded with their neighbours.
    expandText(value, length, out, 0, false);
    if (needsCollapse(type)) {
        collapseSpaces(out);
    }
}

// Appends `text` with its references resolved. At depth 0 the text is a
// value as libxml2 hands it over: white space already normalised, '&' only
// as "&#38;" or as a general entity reference. Deeper it is an entity's
// replacement text, whose white space becomes spaces and whose character
// references are resolved as they come.
bool LibxmlDriver::expandText(const char* text, std::size_t length, std::string& out, int depth,
                              bool normalizeSpace) {
    // An entity that leads back to itself would recurse without end. The false result makes the
    // calling levels stop as well.
    if (depth > kMaxEntityDepth) {
        reportFatal("Entity references nested deeper than " + std::to_string(kMaxEntityDepth) +
                    " levels in an attribute value (a reference cycle?)");
        stop();
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char ch = text[i];
        if (ch != '&') {
            // Each white space character becomes one space, so a line feed and a tab in entity
            // text give two; folding them is left to collapseSpaces().
            out.push_back(normalizeSpace && isXmlSpace(ch) ? ' ' : ch);
            continue;
        }
        const void* semicolon = std::memchr(text + i, ';', length - i);
        // With no semicolon left there can be no further reference, so the rest is copied as it
        // stands.
        if (semicolon == nullptr) {
            out.append(text + i, length - i);
            break;
        }
        const std::size_t end =
            static_cast<std::size_t>(static_cast<const char*>(semicolon) - text);
        const char* name = text + i + 1;
        const std::size_t nameLength = end - i - 1;
        // Moving i to the semicolon now lets each branch below simply continue. In "a&lt;b" the
        // ampersand is at 1 and the semicolon at 4, so the name has 2 characters and the loop
        // resumes at 5, on b.
        i = end;
        unsigned long cp = 0;
        if (decodeCharRef(name, nameLength, cp)) {
            // A carriage return of the replacement text, marked so at the
            // declaration: white space like any other there.
            const bool literal = depth > 0 && nameLength + 2 == kCarriageReturnMarkLength &&
                                 std::memcmp(name - 1, kCarriageReturnMark, nameLength + 2) == 0;
            // Only the exact spelling of the mark turns into a space; another reference, such as
            // "&#10;", keeps its character even in entity text.
            if (literal && normalizeSpace) {
                out.push_back(' ');
            } else {
                // The character is plain data and is not scanned again: "&#38;lt;" yields the text
                // "&lt;", not a less-than sign.
                brenicutf::appendCodePoint(static_cast<char32_t>(cp), out);
            }
            continue;
        }
        const std::string entityName(name, nameLength);
        // The five built-in names are tried first, so they resolve without a document, and a
        // declaration in the document does not replace them.
        xmlEntityPtr entity = xmlGetPredefinedEntity(xml(entityName.c_str()));
        if (entity == nullptr && m_state.context != nullptr && m_state.context->myDoc != nullptr) {
            entity = xmlGetDocEntity(m_state.context->myDoc, xml(entityName.c_str()));
        }
        if (entity == nullptr || entity->content == nullptr) {
            continue;  // libxml2 has reported it
        }
        // Appended without recursion, because the content of "amp" is itself an ampersand and
        // would be taken for the start of a new reference.
        if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
            out.append(chars(entity->content));
            continue;
        }
        // Other kinds, such as external entities, add nothing to the value.
        if (entity->etype != XML_INTERNAL_GENERAL_ENTITY) {
            continue;
        }
        // The charge comes before the recursion, so an entity that is refused is never expanded.
        // The constant is added for each reference, however short its text.
        if (!chargeExpansion(static_cast<std::size_t>(entity->length) + kNodeExpansionCost) ||
            !expandText(chars(entity->content), static_cast<std::size_t>(entity->length), out,
                        depth + 1, true)) {
            return false;
        }
    }
    return true;
}

}  // namespace brenic_internal
