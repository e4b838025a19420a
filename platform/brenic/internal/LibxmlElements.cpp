// LibxmlDriver, content events: start and end tags with their attributes,
// text, and the validity checks on content that libxml2 leaves out.

#include "platform/brenic/internal/LibxmlDriver.hpp"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/brenic/internal/LibxmlCompat.hpp"
#include "platform/brenic/internal/LibxmlSupport.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// The attribute values of the start tag that ends just before `end`, as
// written (quotes off), by qualified name. A start tag holds no '<' but
// its first.
void rawAttributes(const xmlChar* begin, const xmlChar* end,
                   std::vector<std::pair<std::string, std::string>>& out) {
    // The list is emptied first, so each early return below leaves just the pairs read so far and
    // never those of an earlier tag.
    out.clear();
    const xmlChar* p = end;
    // Walks back from the end of the tag until the character before p is '<', which puts p on the
    // first letter of the element's name.
    while (p > begin && *(p - 1) != '<') {
        --p;
    }
    // No '<' lies between begin and end, so the start of the tag is not in this buffer and no
    // attributes can be read.
    if (p == begin) {
        return;
    }
    auto space = [](xmlChar c) { return isXmlSpace(static_cast<char>(c)); };
    while (p < end && !space(*p) && *p != '>' && *p != '/') {
        ++p;  // the element's name
    }
    while (p < end) {
        while (p < end && space(*p)) {
            ++p;
        }
        const xmlChar* name = p;
        // In `<a b="1"/>` the second round stops here at once on '/', with an empty name. The test
        // below takes that as the end of the tag, so '>' and '/' need no case of their own.
        while (p < end && !space(*p) && *p != '=' && *p != '>' && *p != '/') {
            ++p;
        }
        const xmlChar* nameEnd = p;
        while (p < end && space(*p)) {
            ++p;
        }
        if (p >= end || *p != '=' || nameEnd == name) {
            return;
        }
        ++p;
        while (p < end && space(*p)) {
            ++p;
        }
        if (p >= end || (*p != '"' && *p != '\'')) {
            return;
        }
        // The quote that opens the value is the one that must close it: the other kind of quote,
        // '>' and '/' may all stand inside the value.
        const xmlChar quote = *p++;
        const xmlChar* value = p;
        while (p < end && *p != quote) {
            ++p;
        }
        if (p >= end) {
            return;
        }
        // Both strings are copies, so they outlive the parser's buffer. References in the value
        // are not expanded here; checkStandaloneValues does that with expandText.
        out.emplace_back(std::string(chars(name), static_cast<std::size_t>(nameEnd - name)),
                         std::string(chars(value), static_cast<std::size_t>(p - value)));
        ++p;
    }
}

}  // namespace

// Common first step of both start tag handlers. On false they return at once, before pushElement
// and before the sink hears of the element, so the depth stays as it was.
bool LibxmlDriver::openStartTag(_xmlParserCtxt* c) {
    enter(c);
    // The document type has to be closed before the first element is reported, and a start tag is
    // the latest point at which that can happen.
    if (m_state.doctypeOpen) {
        closeDoctype();
    }
    // depth counts the elements already open, since pushElement raises it later. With
    // kMaxElementDepth elements open, one more is refused.
    if (m_state.depth >= kMaxElementDepth) {
        reportFatal("Excessive depth in document: elements nested deeper than " +
                    std::to_string(kMaxElementDepth));
        stop();
        return false;
    }
    return true;
}

// Adds up the bytes that joinName will append for one start tag, final zeros included. For prefix
// "a" and local name "bc" that is 1 + 1 + 2 + 1 = 5, for "a:bc" and its zero. The sum must cover
// each joinName call made for the tag: if one were missed, m_names could grow and move, and the
// ranges already handed out would dangle.
void LibxmlDriver::reserveNames(std::size_t localLength, const unsigned char* prefix,
                                int namespaceCount, const unsigned char** namespaces,
                                int attributeCount, const unsigned char** attributes) {
    std::size_t scratch = 0;
    if (prefix != nullptr) {
        scratch += std::strlen(chars(prefix)) + 1 + localLength + 1;
    }
    for (int i = 0; i < namespaceCount; ++i) {
        // Declarations come as pairs of prefix and name. The default namespace has no prefix, and
        // its name is the literal "xmlns", which needs no scratch space.
        if (namespaces[2 * i] != nullptr) {
            // The 6 is the length of "xmlns:", the last 1 the closing zero.
            scratch += 6 + std::strlen(chars(namespaces[2 * i])) + 1;
        }
    }
    for (int i = 0; i < attributeCount; ++i) {
        // Attributes come as groups of five pointers: local name, prefix, namespace name, start of
        // the value and end of the value.
        if (attributes[5 * i + 1] != nullptr) {
            scratch += std::strlen(chars(attributes[5 * i + 1])) + 1 +
                       std::strlen(chars(attributes[5 * i])) + 1;
        }
    }
    // Clearing ends the life of the names built for the tag before, so a range into m_names must
    // not be kept from one event to the next.
    m_names.clear();
    m_names.reserve(scratch);
}

// Appends "first:second" and a zero to m_names and returns the range without the zero. The zero
// lets the result also serve as a C string, as startElementNs uses the element's name. The range
// holds only while m_names does not reallocate, so reserveNames has to run first.
Utf8 LibxmlDriver::joinName(const char* first, std::size_t firstLength, const char* second,
                            std::size_t secondLength) {
    const std::size_t start = m_names.size();
    m_names.append(first, firstLength);
    m_names.push_back(':');
    m_names.append(second, secondLength);
    m_names.push_back('\0');
    return Utf8(m_names.data() + start, firstLength + 1 + secondLength);
}

// Turns one start tag into an ElementEvent whose attribute list holds the namespace declarations
// first and the attributes after them. The order matters: declarations are decoded before any name
// is looked up, the checks see the finished list, and pushElement runs just before the sink is
// told. The event borrows from m_names, m_attributes, m_values and the parser's own strings, so it
// is good only for the duration of the call.
void LibxmlDriver::startElementNs(_xmlParserCtxt* c, const unsigned char* localname,
                                  const unsigned char* prefix, const unsigned char* uri,
                                  int namespaceCount, const unsigned char** namespaces,
                                  int attributeCount, int defaultedCount,
                                  const unsigned char** attributes) {
    if (!openStartTag(c)) {
        return;
    }
    // The qualified names that need building go into one scratch string,
    // sized first so that the ranges into it stay valid.
    const std::size_t localLength = std::strlen(chars(localname));
    reserveNames(localLength, prefix, namespaceCount, namespaces, attributeCount, attributes);

    ElementEvent event;
    // The qualified name is set from the parts, not copied from
    // event.localName: reading back as one 16-byte value what was just
    // stored as two halves stalls the store forwarding on every start tag.
    event.localName = Utf8(chars(localname), localLength);
    event.prefix = range(prefix);
    event.qname = prefix != nullptr
                      ? joinName(chars(prefix), event.prefix.size, chars(localname), localLength)
                      : Utf8(chars(localname), localLength);

    const std::size_t total = static_cast<std::size_t>(namespaceCount + attributeCount);
    m_attributes.resize(total);
    // The value strings only grow in number, so their buffers serve again for later tags. They are
    // sized before the loop because a later resize could move strings that attribute ranges
    // already point into.
    if (m_values.size() < static_cast<std::size_t>(attributeCount)) {
        m_values.resize(static_cast<std::size_t>(attributeCount));
    }
    for (int i = 0; i < namespaceCount; ++i) {
        const xmlChar* nsPrefix = namespaces[2 * i];
        const Utf8 qname = nsPrefix != nullptr
                               ? joinName("xmlns", 5, chars(nsPrefix), std::strlen(chars(nsPrefix)))
                               : Utf8("xmlns", 5);
        const xmlChar* written = namespaces[2 * i + 1];
        // A missing name, as in xmlns="", becomes an empty value. A name with '&' still holds a
        // reference and is decoded and checked by declaredNamespace; the others are used in place.
        const Utf8 value = written == nullptr ? Utf8("", 0)
                           : std::strchr(chars(written), '&') != nullptr
                               ? declaredNamespace(nsPrefix, written)
                               : range(written);
        m_attributes[static_cast<std::size_t>(i)] =
            namespaceDeclaration(qname, nsPrefix, value, true);
    }
    // declaredNamespace may have reported a fatal error. Nothing has been pushed yet, so leaving
    // here keeps the element stack in step with what the sink has seen.
    if (!active()) {
        return;
    }
    // After the declarations, which may bind the element's own prefix.
    bool replaced = false;
    event.uri = namespaceName(uri, replaced);
    // Either choice ends in a zero, which the C string lookup of attribute types relies on.
    const xmlChar* elementQName = prefix != nullptr ? xml(event.qname.data) : localname;
    bool attributeNameReplaced = false;
    for (int i = 0; i < attributeCount; ++i) {
        AttributeEvent& a = m_attributes[static_cast<std::size_t>(namespaceCount + i)];
        // libxml2 puts the attributes it took from DTD defaults at the end. With three attributes
        // and one defaulted, 0 and 1 count as specified and 2 does not.
        a = attributeNs(elementQName, attributes + 5 * i, i < attributeCount - defaultedCount,
                        m_values[static_cast<std::size_t>(i)]);
        // attributeNs has set the name as written; here it gives way to the decoded one where
        // declaredNamespace recorded one.
        a.uri = namespaceName(attributes[5 * i + 2], attributeNameReplaced);
    }
    // libxml2 compares namespace names as written, so two attributes can become duplicates only
    // once a name has been replaced. Tags without such a name skip the comparison of pairs.
    if (attributeNameReplaced) {
        m_writtenUris.clear();
        for (int i = 0; i < attributeCount; ++i) {
            m_writtenUris.push_back(attributes[5 * i + 2]);
        }
        checkReplacedNamespaces(m_attributes.data() + namespaceCount,
                                static_cast<std::size_t>(attributeCount), m_writtenUris.data());
        if (!active()) {
            return;
        }
    }
    event.attributes = m_attributes.data();
    event.attributeCount = total;
    checkStandaloneValues(c, event);
    if (m_settings.validate) {
        checkNameValidity(c, event);
    }
    // The name's length plus a fixed cost per node is charged, so that even elements with short
    // names and no text count.
    chargeEntityContent(localLength + kNodeExpansionCost);
    pushElement(localname, prefix);
    m_sink.startElement(event);
}

// Builds one attribute event from a group of five pointers. The value is bounded by its end
// pointer, at[4], and not by a zero, so its length must come from the two pointers. `decoded` is
// the caller's slot and must live as long as the event, which may point into it.
AttributeEvent LibxmlDriver::attributeNs(const unsigned char* elementQName,
                                         const unsigned char* const* at, bool specified,
                                         std::string& decoded) {
    AttributeEvent a;
    const std::size_t length = std::strlen(chars(at[0]));
    a.localName = Utf8(chars(at[0]), length);
    a.prefix = range(at[1]);
    a.uri = range(at[2]);
    a.qname = at[1] != nullptr ? joinName(chars(at[1]), a.prefix.size, chars(at[0]), length)
                               : a.localName;
    a.specified = specified;
    // The lookup is skipped when no attribute has been declared; the type then keeps the default
    // that AttributeEvent gives it.
    if (m_state.hasAttributeDecls) {
        a.type = attributeType(elementQName, at[0], at[1]);
    }
    const char* value = chars(at[3]);
    const std::size_t valueLength = static_cast<std::size_t>(at[4] - at[3]);
    // Only a value with a reference in it is rewritten, into the caller's string. The others stay
    // as a range into the parser's memory, without a copy.
    if (std::memchr(value, '&', valueLength) != nullptr) {
        decodeAttribute(value, valueLength, a.type, decoded);
        a.value = Utf8(decoded.data(), decoded.size());
    } else {
        a.value = Utf8(value, valueLength);
    }
    return a;
}

// Pops the element before the sink is told, so during endElement the depth is already that of the
// parent. At a start tag it is the other way round: the element is pushed first.
void LibxmlDriver::endElementNs(_xmlParserCtxt* c, const unsigned char* localname,
                                const unsigned char* prefix, const unsigned char* uri) {
    enter(c);
    ElementEvent event;
    // When the names are not wanted, the event goes out empty and both the namespace lookup and
    // the building of the name are saved.
    if (!m_settings.endElementNames) {
        popElement();
        m_sink.endElement(event);
        return;
    }
    event.localName = range(localname);
    event.prefix = range(prefix);
    bool replaced = false;
    event.uri = namespaceName(uri, replaced);
    if (prefix != nullptr) {
        // The scratch string is free for use again here: the ranges from the last start tag were
        // good only during its own event.
        m_names.clear();
        m_names.append(chars(prefix)).append(":").append(chars(localname));
        event.qname = Utf8(m_names.data(), m_names.size());
    } else {
        event.qname = event.localName;
    }
    popElement();
    m_sink.endElement(event);
}

// Returns the decoded form of a namespace name that was written with a reference, and records it
// under the written text for namespaceName to find. The decoding is done once per written text,
// but the checks below run for each declaration, since their outcome depends on the prefix as
// well. The range returned points into the recorded string.
Utf8 LibxmlDriver::declaredNamespace(const unsigned char* prefix, const unsigned char* written) {
    auto found = m_state.namespaceNames.find(chars(written));
    if (found == m_state.namespaceNames.end()) {
        std::string name;
        const Utf8 text = range(written);
        decodeAttribute(text.data, text.size, AttributeType::CData, name);
        found = m_state.namespaceNames.emplace(chars(written), std::move(name)).first;
    }
    const std::string& name = found->second;
    static const char kXmlUri[] = "http://www.w3.org/XML/1998/namespace";
    const bool xmlPrefix = prefix != nullptr && std::strcmp(chars(prefix), "xml") == 0;
    // These rules need the decoded name, because a reference can hide a reserved or empty name
    // from a comparison of the written text. The xml prefix bound to its own name passes this test
    // and goes on to the URI check. An empty name without a prefix matches no branch: it is
    // allowed and takes the default namespace away.
    if (name == kXmlUri && !xmlPrefix) {
        reportFatal(prefix == nullptr ? "xml namespace URI cannot be the default namespace"
                                      : "xml namespace URI mapped to wrong prefix");
    } else if (name == kXmlnsUri) {
        reportFatal("reuse of the xmlns namespace name is forbidden");
    } else if (name.empty() && prefix != nullptr) {
        reportFatal(std::string("xmlns:") + chars(prefix) + ": Empty XML namespace is not allowed");
    } else if (!name.empty()) {
        // libxml2's warnings on the name as a URI, which it gave for the
        // text as written.
        const std::string declaration =
            prefix != nullptr ? std::string("xmlns:") + chars(prefix) : std::string("xmlns");
        // A name that is no URI, or a relative one, draws just a warning and is still used. The
        // parsed form is owned here and freed once its scheme has been looked at.
        xmlURIPtr parsed = xmlParseURI(name.c_str());
        if (parsed == nullptr) {
            raiseHere(XML_ERR_WARNING, declaration + ": '" + name + "' is not a valid URI");
        } else {
            if (parsed->scheme == nullptr) {
                raiseHere(XML_ERR_WARNING, declaration + ": URI " + name + " is not absolute");
            }
            xmlFreeURI(parsed);
        }
    }
    return Utf8(name.data(), name.size());
}

// Swaps a written namespace name for its decoded form. `replaced` is set to true on a swap and
// otherwise left alone, so a caller can pass one flag through a whole loop and learn whether any
// name changed.
Utf8 LibxmlDriver::namespaceName(const unsigned char* uri, bool& replaced) const {
    // The cheap tests come first: most of the work is avoided when nothing was recorded or the
    // name has no '&', since declaredNamespace records only names that have one.
    if (uri == nullptr || m_state.namespaceNames.empty() ||
        std::strchr(chars(uri), '&') == nullptr) {
        return range(uri);
    }
    const auto found = m_state.namespaceNames.find(chars(uri));
    if (found == m_state.namespaceNames.end()) {
        return range(uri);
    }
    replaced = true;
    return Utf8(found->second.data(), found->second.size());
}

// Compares each attribute with those before it and reports two that share a local name and a
// decoded namespace name. At most one such pair is reported for a tag.
void LibxmlDriver::checkReplacedNamespaces(const AttributeEvent* attributes, std::size_t count,
                                           const unsigned char* const* written) {
    for (std::size_t i = 1; i < count; ++i) {
        const AttributeEvent& a = attributes[i];
        // Attributes in no namespace cannot clash in this way.
        if (a.uri.size == 0) {
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const AttributeEvent& b = attributes[j];
            // The written names are compared as pointers, which works because libxml2 keeps one
            // copy of each such string in its dictionary. Equal pointers mean the names were equal
            // as written, a case that libxml2 reports itself.
            if (written[i] != written[j] && b.uri.size == a.uri.size &&
                b.localName.size == a.localName.size &&
                std::memcmp(b.uri.data, a.uri.data, a.uri.size) == 0 &&
                std::memcmp(b.localName.data, a.localName.data, a.localName.size) == 0) {
                reportFatal("Namespaced Attribute " +
                            std::string(a.localName.data, a.localName.size) + " in '" +
                            std::string(a.uri.data, a.uri.size) + "' redefined");
                return;
            }
        }
    }
}

// The handler for parsing without namespace processing. Names stay whole, so "a:b" is both the
// qualified and the local name, and xmlns attributes are ordinary ones. Attributes come as pairs
// of name and value, with a null name at the end.
void LibxmlDriver::startElementPlain(_xmlParserCtxt* c, const unsigned char* name,
                                     const unsigned char** attributes) {
    if (!openStartTag(c)) {
        return;
    }
    ElementEvent event;
    event.qname = range(name);
    event.localName = event.qname;
    std::size_t count = 0;
    while (attributes != nullptr && attributes[2 * count] != nullptr) {
        ++count;
    }
    m_attributes.resize(count);
    if (m_values.size() < count) {
        m_values.resize(count);
    }
    const bool typed = m_state.hasAttributeDecls;
    for (std::size_t i = 0; i < count; ++i) {
        AttributeEvent& a = m_attributes[i];
        a = AttributeEvent();
        a.qname = range(attributes[2 * i]);
        a.localName = a.qname;
        if (typed) {
            a.type = plainAttributeType(name, attributes[2 * i]);
        }
        const Utf8 raw =
            attributes[2 * i + 1] != nullptr ? range(attributes[2 * i + 1]) : Utf8("", 0);
        // Unlike in attributeNs, a value without a reference may still need work: its spaces have
        // not been collapsed for its type, so such types always go through decodeAttribute.
        if (std::memchr(raw.data, '&', raw.size) != nullptr || needsCollapse(a.type)) {
            decodeAttribute(raw.data, raw.size, a.type, m_values[i]);
            a.value = Utf8(m_values[i].data(), m_values[i].size());
        } else {
            a.value = raw;
        }
    }
    // Without namespace processing libxml2 leaves DTD defaults to the
    // application: add those that the tag does not give.
    if (typed && c->myDoc != nullptr) {
        addDefaults(c, name);
    }
    // Pointer and count are taken only now, because addDefaults may have lengthened the list and
    // moved it.
    event.attributes = m_attributes.data();
    event.attributeCount = m_attributes.size();
    checkStandaloneValues(c, event);
    if (m_settings.validate) {
        checkNameValidity(c, event);
    }
    chargeEntityContent(event.qname.size + kNodeExpansionCost);
    pushElement(name, nullptr);
    m_sink.startElement(event);
}

// Appends an attribute for each DTD default that the tag leaves out. The internal subset is
// searched first and a name already taken is skipped, so its declaration wins over one in the
// external subset. The document must exist, which the caller has checked.
void LibxmlDriver::addDefaults(_xmlParserCtxt* c, const unsigned char* name) {
    m_defaultNames.clear();
    m_defaultValues.clear();
    const std::size_t given = m_attributes.size();
    xmlDtdPtr subsets[2] = {c->myDoc->intSubset, c->myDoc->extSubset};
    for (xmlDtdPtr dtd : subsets) {
        if (dtd == nullptr) {
            continue;
        }
        xmlElementPtr element = xmlGetDtdElementDesc(dtd, name);
        if (element == nullptr) {
            continue;
        }
        for (xmlAttributePtr decl = element->attributes; decl != nullptr; decl = decl->nexth) {
            // Only declarations that carry a value count; an implied or required attribute has
            // none to supply.
            if (decl->defaultValue == nullptr || decl->def == XML_ATTRIBUTE_IMPLIED ||
                decl->def == XML_ATTRIBUTE_REQUIRED) {
                continue;
            }
            std::string full = decl->prefix != nullptr
                                   ? std::string(chars(decl->prefix)) + ":" + chars(decl->name)
                                   : std::string(chars(decl->name));
            bool present = false;
            // The search stops at `given`, since the entries appended after it have no name yet.
            // Those are covered by the search of m_defaultNames that follows.
            for (std::size_t i = 0; i < given && !present; ++i) {
                const Utf8& name = m_attributes[i].qname;
                present = name.size == full.size() &&
                          std::memcmp(name.data, full.data(), full.size()) == 0;
            }
            for (std::size_t i = 0; i < m_defaultNames.size() && !present; ++i) {
                present = m_defaultNames[i] == full;
            }
            if (present) {
                continue;
            }
            m_defaultNames.push_back(std::move(full));
            m_defaultValues.emplace_back();
            const Utf8 raw = range(decl->defaultValue);
            decodeAttribute(raw.data, raw.size, typeOf(decl->atype), m_defaultValues.back());
            AttributeEvent a;
            a.type = typeOf(decl->atype);
            a.specified = false;
            m_attributes.push_back(a);
        }
    }
    // The ranges are set last: the strings may have moved while the vectors
    // grew.
    for (std::size_t i = given, next = 0; i < m_attributes.size(); ++i, ++next) {
        m_attributes[i].qname = Utf8(m_defaultNames[next].data(), m_defaultNames[next].size());
        m_attributes[i].localName = m_attributes[i].qname;
        m_attributes[i].value = Utf8(m_defaultValues[next].data(), m_defaultValues[next].size());
    }
}

// Opens an element in the driver's own state. elementContent and startLines get one entry each,
// which popElement removes together, so the last entry describes the innermost open element.
void LibxmlDriver::pushElement(const unsigned char* localname, const unsigned char* prefix) {
    ++m_state.depth;
    m_state.teeing = false;  // no document type after the first element
    // Zero stands for an element without a declaration as well as for one that may hold text; only
    // element content and EMPTY get a mark of their own.
    unsigned char elementContent = 0;
    if (m_state.hasElementDecls && m_state.context != nullptr &&
        m_state.context->myDoc != nullptr) {
        xmlDtdPtr subsets[2] = {m_state.context->myDoc->intSubset,
                                m_state.context->myDoc->extSubset};
        for (xmlDtdPtr dtd : subsets) {
            if (dtd == nullptr) {
                continue;
            }
            xmlElementPtr element = m_settings.namespaces
                                        ? xmlGetDtdQElementDesc(dtd, localname, prefix)
                                        : xmlGetDtdElementDesc(dtd, localname);
            // An entry of undefined type can exist for an element that has only an attribute list,
            // so it does not end the search and the other subset gets its turn.
            if (element != nullptr && element->etype != XML_ELEMENT_TYPE_UNDEFINED) {
                elementContent = element->etype == XML_ELEMENT_TYPE_ELEMENT ? kElementContent
                                 : element->etype == XML_ELEMENT_TYPE_EMPTY ? kEmptyContent
                                                                            : 0;
                break;
            }
        }
    }
    m_state.elementContent.push_back(elementContent);
    if (m_settings.validate) {
        // One string per depth, reused from element to element.
        if (m_state.openNames.size() < m_state.elementContent.size()) {
            m_state.openNames.emplace_back();
        }
        std::string& name = m_state.openNames[m_state.elementContent.size() - 1];
        name.clear();
        if (prefix != nullptr) {
            name.append(chars(prefix)).push_back(':');
        }
        name.append(chars(localname));
    }
    m_state.startLines.push_back(m_state.current != nullptr && m_state.current->input != nullptr
                                     ? m_state.current->input->line
                                     : 0);
}

// Both guards let an end without a matching start pass without effect.
void LibxmlDriver::popElement() {
    if (m_state.depth > 0) {
        --m_state.depth;
    }
    if (!m_state.elementContent.empty()) {
        m_state.elementContent.pop_back();
        m_state.startLines.pop_back();
    }
}

// A standalone document must not need its external declarations to read
// its attribute values: a value that the type declared outside the
// document entity would normalise is a validity error. libxml2 normalises
// such values before its own check sees them, so the check is made here,
// on the value as the start tag writes it.
void LibxmlDriver::checkStandaloneValues(_xmlParserCtxt* c, const ElementEvent& element) {
    // The declaration as read: libxml2's validation of an ENTITY value
    // clears the document's own flag to look the entity up.
    if (!m_settings.validate || m_state.attributeDeclaredOutside.empty() ||
        m_state.context == nullptr || m_state.context->standalone != 1 || c->input == nullptr ||
        c->input->base == nullptr) {
        return;
    }
    // A first pass looks for an attribute that was written in the tag and whose type collapses
    // spaces. Most tags have none and are spared the second reading of their text.
    bool pending = false;
    for (std::size_t i = 0; i < element.attributeCount && !pending; ++i) {
        pending = element.attributes[i].specified && needsCollapse(element.attributes[i].type);
    }
    if (!pending) {
        return;
    }
    std::vector<std::pair<std::string, std::string>> raw;
    rawAttributes(c->input->base, c->input->cur, raw);
    const std::string elementName(element.qname.data, element.qname.size);
    for (std::size_t i = 0; i < element.attributeCount; ++i) {
        const AttributeEvent& a = element.attributes[i];
        if (!a.specified || !needsCollapse(a.type)) {
            continue;
        }
        const std::string name(a.qname.data, a.qname.size);
        // The key joins element and attribute with the character 1, which no XML name can contain,
        // so "ab" with "c" and "a" with "bc" stay apart.
        const auto declared = m_state.attributeDeclaredOutside.find(elementName + '\x01' + name);
        // Without namespace processing libxml2 hands its validation the
        // value as written, and checks declarations of the external subset
        // itself.
        if (declared == m_state.attributeDeclaredOutside.end() ||
            declared->second == kInDocumentEntity ||
            (!m_settings.namespaces && declared->second == kInExternalSubset)) {
            continue;
        }
        for (const auto& written : raw) {
            if (written.first != name) {
                continue;
            }
            std::string value = written.second;
            // Turning line breaks and tabs into spaces happens to attributes of every type, so it
            // is done before the comparison. A value "a", line break, "b" therefore raises
            // nothing, while "a" and "b" with two spaces between them do.
            for (char& ch : value) {
                if (isXmlSpace(ch)) {
                    ch = ' ';
                }
            }
            // References are expanded before the spaces are collapsed, so spaces that come out of
            // an entity count too.
            std::string expanded;
            expandText(value.data(), value.size(), expanded, 0, false);
            std::string normalised = expanded;
            collapseSpaces(normalised);
            if (normalised != expanded) {
                raiseHere(XML_ERR_ERROR, "standalone: " + name + " on " + elementName +
                                             " value had to be normalized based on an "
                                             "external declaration");
            }
            break;
        }
    }
}

// Makes two checks on a validated start tag: with namespace processing, that ID and IDREF values
// hold no colon; in both modes, that an xmlns:xml attribute has been declared. The event must be
// complete, with types and decoded values.
void LibxmlDriver::checkNameValidity(_xmlParserCtxt* c, const ElementEvent& element) {
    // libxml2 gives up validating a document without declarations.
    if (!libxml_compat::validating(c)) {
        return;
    }
    static const char kXmlPrefixDeclaration[] = "xmlns:xml";
    const std::size_t declarationLength = sizeof kXmlPrefixDeclaration - 1;
    const auto elementName = [&element] {
        return std::string(element.qname.data, element.qname.size);
    };
    bool undeclaredXmlPrefix = false;
    for (std::size_t i = 0; i < element.attributeCount; ++i) {
        const AttributeEvent& a = element.attributes[i];
        // Without namespace processing xmlns:xml arrives as a normal attribute with its type
        // already looked up, so the list answers the question. The colon rule belongs to
        // namespaces and is passed over.
        if (!m_settings.namespaces) {
            undeclaredXmlPrefix =
                undeclaredXmlPrefix ||
                (a.qname.size == declarationLength &&
                 std::memcmp(a.qname.data, kXmlPrefixDeclaration, declarationLength) == 0 &&
                 a.type == AttributeType::Undeclared);
            continue;
        }
        if ((a.type == AttributeType::Id || a.type == AttributeType::IdRef ||
             a.type == AttributeType::IdRefs) &&
            std::memchr(a.value.data, ':', a.value.size) != nullptr) {
            const char* type = a.type == AttributeType::Id      ? "ID"
                               : a.type == AttributeType::IdRef ? "IDREF"
                                                                : "IDREFS";
            raiseHere(XML_ERR_ERROR,
                      std::string(type) + " attribute " + std::string(a.qname.data, a.qname.size) +
                          " of " + elementName() + ": value \"" +
                          std::string(a.value.data, a.value.size) + "\" has a name with a colon");
        }
    }
    if (m_settings.namespaces && c->input != nullptr && c->input->base != nullptr) {
        // libxml2 drops a declaration of the xml prefix: look for it in the
        // start tag as written, and for its declaration.
        const xmlChar* end = c->input->cur;
        const xmlChar* begin = end;
        while (begin > c->input->base && *(begin - 1) != '<') {
            --begin;
        }
        // A quick search for the text decides whether the tag is worth splitting up. A match may
        // lie inside a value, so the names from rawAttributes have the last word.
        if (std::search(begin, end, kXmlPrefixDeclaration,
                        kXmlPrefixDeclaration + declarationLength) != end) {
            std::vector<std::pair<std::string, std::string>> raw;
            rawAttributes(c->input->base, end, raw);
            for (const auto& written : raw) {
                undeclaredXmlPrefix = undeclaredXmlPrefix ||
                                      (written.first == kXmlPrefixDeclaration &&
                                       attributeType(xml(elementName().c_str()), xml("xml"),
                                                     xml("xmlns")) == AttributeType::Undeclared);
            }
        }
    }
    if (undeclaredXmlPrefix) {
        raiseHere(XML_ERR_ERROR,
                  "No declaration for attribute xmlns:xml of element " + elementName());
    }
}

void LibxmlDriver::checkDeclarations(_xmlParserCtxt* c) {
    // libxml2 gives up validating a document without declarations at its
    // first start tag.
    if (!libxml_compat::validating(c) || c->myDoc == nullptr) {
        return;
    }
    // The flag is up only while xmlValidateDtdFinal runs and is down again before the root element
    // is checked, so code called back meanwhile can tell the two steps apart.
    m_state.checkingDeclarations = true;
    xmlValidateDtdFinal(&c->vctxt, c->myDoc);
    m_state.checkingDeclarations = false;
    xmlValidateRoot(&c->vctxt, c->myDoc);
}

// Looks at the innermost open element only. Outside the root element the stack is empty and
// nothing is raised. `what` completes the message, so it must read as the object of "holds".
void LibxmlDriver::checkNotInEmpty(const char* what) {
    if (m_settings.validate && !m_state.elementContent.empty() &&
        m_state.elementContent.back() == kEmptyContent) {
        raiseHere(XML_ERR_ERROR, "Element " + openName() + " was declared EMPTY but holds " + what);
    }
}

// Whether the text libxml2 just reported came from a character reference:
// the input then stands right after one ("&#32;", "&#x20;"), where after
// literal text it stands after that text.
bool LibxmlDriver::followsCharacterReference(_xmlParserCtxt* c) {
    const xmlParserInputPtr in = c->input;
    // The shortest reference, such as "&#9;", has four characters, so with fewer behind the input
    // position there is none, and the steps back below stay inside the buffer.
    if (in == nullptr || in->cur == nullptr || in->base == nullptr || in->cur - in->base < 4 ||
        in->cur[-1] != ';') {
        return false;
    }
    // For "&#x20;" p starts on '0', passes '0' and '2', stops on 'x' and steps to '#', with '&'
    // before it. Decimal digits are hexadecimal ones too, so one loop serves both forms.
    const xmlChar* p = in->cur - 2;
    while (p > in->base && std::isxdigit(*p)) {
        --p;
    }
    if (*p == 'x' && p > in->base) {
        --p;
    }
    return p > in->base && p[0] == '#' && p[-1] == '&';
}

// Decides how a piece of text reaches the sink: CDATA sections as such, text as characters or as
// ignorable white space according to the content declared for the innermost element. The length is
// charged first, whichever way the text goes.
void LibxmlDriver::textOther(_xmlParserCtxt* c, const unsigned char* value, int length,
                             bool cdata) {
    enter(c);
    const Utf8 range(chars(value), static_cast<std::size_t>(length));
    chargeEntityContent(range.size);
    // A CDATA section is never treated as ignorable, even if it holds only white space inside
    // element content.
    if (cdata) {
        m_sink.cdata(range);
        return;
    }
    if (m_state.elementContent.empty() || m_state.elementContent.back() == 0) {
        // No declared content for the element: the text is character data.
        m_sink.characters(range);
        return;
    }
    if (m_state.elementContent.back() == kElementContent && allSpace(value, length) &&
        followsCharacterReference(c)) {
        // White space written as a character reference is character data,
        // which element content does not allow: not ignorable.
        if (m_settings.validate) {
            raiseHere(XML_ERR_ERROR, "Element " + openName() +
                                         " has element content but holds a character "
                                         "reference to white space");
        }
        m_sink.characters(range);
        return;
    }
    emitText(range, false);
}

// White space counts as ignorable only inside an element declared with element content or as
// EMPTY. Other text there still goes out as characters, so nothing is lost from an invalid
// document.
void LibxmlDriver::emitText(Utf8 value, bool) {
    if (!m_state.elementContent.empty() && m_state.elementContent.back() != 0 &&
        allSpace(reinterpret_cast<const xmlChar*>(value.data), static_cast<int>(value.size))) {
        m_sink.ignorableWhitespace(value);
    } else {
        m_sink.characters(value);
    }
}

}  // namespace brenic_internal
