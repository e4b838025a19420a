/*
 * Runs one streaming parse for each call of parse() and passes the driver's UTF-8 events on to a
 * DocumentHandler as UTF-16. parse() keeps a sink, the settings and a libxml2 driver on its stack;
 * the driver calls the sink, which converts into buffers it reuses and then calls the handler. The
 * strings and the attribute list lent to the handler therefore hold only until a later event
 * overwrites them. Comments, entity reference bounds and DTD declarations end in empty overrides.
 */
#include "platform/brenic/SAXParser.hpp"

#include <string>
#include <vector>

#include "platform/brenic/internal/LibxmlDriver.hpp"
#include "platform/brenic/internal/TextCodec.hpp"

namespace {

using brenic_internal::AttributeEvent;
using brenic_internal::AttributeType;
using brenic_internal::ElementEvent;
using brenic_internal::EntityDeclEvent;
using brenic_internal::Utf8;

// The results are string literals, so they can be kept as plain pointers. A type without a case of
// its own is reported as CDATA.
const DOMChar* typeName(AttributeType type) {
    switch (type) {
        case AttributeType::Id:
            return u"ID";
        case AttributeType::IdRef:
            return u"IDREF";
        case AttributeType::IdRefs:
            return u"IDREFS";
        case AttributeType::Entity:
            return u"ENTITY";
        case AttributeType::Entities:
            return u"ENTITIES";
        case AttributeType::NmToken:
            return u"NMTOKEN";
        case AttributeType::NmTokens:
            return u"NMTOKENS";
        case AttributeType::Enumeration:
            return u"ENUMERATION";
        case AttributeType::Notation:
            return u"NOTATION";
        default:
            return u"CDATA";
    }
}

// The attributes of the current start tag, converted to UTF-16 into buffers
// that are reused from tag to tag.
class SaxAttributeList final : public AttributeList {
public:
    // Overwrites the previous tag's attributes in place. The vectors only grow: after a tag with 5
    // attributes and then one with 2, m_count is 2 and slots 2 to 4 still hold old text, so
    // accessors must test against m_count and not the vector size.
    void assign(const ElementEvent& element) {
        m_count = element.attributeCount;
        if (m_names.size() < m_count) {
            m_names.resize(m_count);
            m_values.resize(m_count);
            m_types.resize(m_count);
            m_specified.resize(m_count);
        }
        for (std::size_t i = 0; i < m_count; ++i) {
            const AttributeEvent& a = element.attributes[i];
            // appendUtf16 adds to what the string holds, so the old tag's text has to go first.
            m_names[i].clear();
            brenic_internal::appendUtf16(m_names[i], a.qname.data, a.qname.size);
            m_values[i].clear();
            brenic_internal::appendUtf16(m_values[i], a.value.data, a.value.size);
            m_types[i] = typeName(a.type);
            m_specified[i] = a.specified;
        }
    }

    std::size_t getLength() const override { return m_count; }
    const DOMChar* getName(std::size_t index) const override {
        return index < m_count ? m_names[index].c_str() : nullptr;
    }
    const DOMChar* getType(std::size_t index) const override {
        return index < m_count ? m_types[index] : nullptr;
    }
    const DOMChar* getValue(std::size_t index) const override {
        return index < m_count ? m_values[index].c_str() : nullptr;
    }
    // For an unknown or null name find() gives m_count, which the index overload turns into null.
    const DOMChar* getType(const DOMChar* name) const override { return getType(find(name)); }
    const DOMChar* getValue(const DOMChar* name) const override { return getValue(find(name)); }
    bool isSpecified(std::size_t index) const override {
        return index < m_count && m_specified[index];
    }

private:
    std::size_t find(const DOMChar* name) const {
        if (name == nullptr) {
            return m_count;
        }
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_names[i] == name) {
                return i;
            }
        }
        return m_count;
    }

    std::size_t m_count = 0;
    std::vector<std::u16string> m_names;
    std::vector<std::u16string> m_values;
    std::vector<const DOMChar*> m_types;
    std::vector<bool> m_specified;
};

// Hands the driver's events to a DocumentHandler in UTF-16.
class SaxSink final : public brenic_internal::ParseSink {
public:
    explicit SaxSink(DocumentHandler* handler) : m_handler(handler) {}

    void startDocument() override {
        if (m_handler != nullptr) {
            m_handler->startDocument();
        }
    }
    void endDocument() override {
        if (m_handler != nullptr) {
            m_handler->endDocument();
        }
    }
    void startElement(const ElementEvent& element) override {
        if (m_handler == nullptr) {
            return;
        }
        convert(m_name, element.qname);
        // Refilled before the call and lent by reference: a handler that needs the values later
        // has to copy them.
        m_attributes.assign(element);
        m_handler->startElement(m_name.c_str(), m_attributes);
    }
    void endElement(const ElementEvent& element) override {
        if (m_handler == nullptr) {
            return;
        }
        convert(m_name, element.qname);
        m_handler->endElement(m_name.c_str());
    }
    void characters(Utf8 text) override {
        if (m_handler == nullptr) {
            return;
        }
        convert(m_text, text);
        m_handler->characters(m_text.data(), m_text.size());
    }
    void ignorableWhitespace(Utf8 text) override {
        if (m_handler == nullptr) {
            return;
        }
        convert(m_text, text);
        m_handler->ignorableWhitespace(m_text.data(), m_text.size());
    }
    // CDATA sections reach the handler as ordinary text, with no sign of where they begin or end.
    void cdata(Utf8 text) override { characters(text); }
    void comment(Utf8) override {}
    void processingInstruction(Utf8 target, Utf8 data) override {
        if (m_handler == nullptr) {
            return;
        }
        convert(m_name, target);
        // Target and data need separate buffers, as both pointers are lent in the same call.
        convert(m_text, data);
        m_handler->processingInstruction(m_name.c_str(), m_text.c_str());
    }
    void startEntityReference(Utf8) override {}
    std::size_t endEntityReference(Utf8) override { return 0; }
    void startDoctype(Utf8, Utf8, Utf8) override {}
    void entityDecl(const EntityDeclEvent&) override {}
    void notationDecl(Utf8, Utf8, Utf8) override {}
    void attributeDefault(Utf8, Utf8, Utf8, AttributeType) override {}
    void endDoctype(Utf8) override {}

private:
    static void convert(std::u16string& out, Utf8 text) {
        out.clear();
        brenic_internal::appendUtf16(out, text.data, text.size);
    }

    // Borrowed and may be null; the forwarding methods test for that before they convert anything.
    DocumentHandler* m_handler;
    SaxAttributeList m_attributes;
    std::u16string m_name;
    std::u16string m_text;
};

}  // namespace

SAXParser::SAXParser() = default;
SAXParser::~SAXParser() = default;

// The driver takes the sink and the settings, so it is declared after both and destroyed before
// them. The unnamed flag has no effect.
void SAXParser::parse(const InputSource& source, bool) {
    // Cleared first, so that a parse that throws later does not leave the results of the one
    // before.
    m_errorCount = 0;
    m_sawElementDeclaration = false;
    m_leftDtdPartUnread = false;
    brenic_internal::DriverSettings settings(m_settings);
    SaxSink sink(m_documentHandler);
    brenic_internal::LibxmlDriver driver(sink, settings);
    if (m_settings.errorHandler != nullptr) {
        m_settings.errorHandler->resetErrors();
    }
    if (m_documentHandler != nullptr) {
        m_documentHandler->resetDocument();
        // The locator is the driver itself, a local object: it is gone once parse() returns, so a
        // handler must not use it after that.
        m_documentHandler->setDocumentLocator(&driver);
    }
    // Declared after the driver and so destroyed before it, also when an exception leaves parse().
    // It gets the three result members, which this function itself only clears.
    const brenic_internal::LibxmlDriver::OutcomeCopy outcome{
        driver, m_errorCount, m_sawElementDeclaration, m_leftDtdPartUnread};
    driver.parse(source);
}
