#include "platform/brenic/DOMParser.hpp"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/brenic/internal/DocumentBuilder.hpp"
#include "platform/brenic/internal/LibxmlDriver.hpp"
#include "platform/brenic/internal/NameCache.hpp"

namespace {

using brenic_internal::AttributeEvent;
using brenic_internal::AttributeType;
using brenic_internal::ElementEvent;
using brenic_internal::EntityDeclEvent;
using brenic_internal::Utf8;
using Bytes = DocumentBuilder::Utf8;

Bytes bytes(Utf8 range) {
    return Bytes(range.data, range.size);
}

// A copy of a declaration's string that keeps null apart from empty.
struct Text {
    std::string value;
    bool null = true;

    Text() = default;
    explicit Text(Utf8 range)
        : value(range.isNull() ? "" : std::string(range.data, range.size)), null(range.isNull()) {}
    Bytes get() const { return null ? Bytes() : Bytes(value.data(), value.size()); }
};

// Builds the document from the driver's events.
//
// The document type's declarations arrive before its internal subset is
// known, and the builder wants the type first: they are held until
// endDoctype. The replacement content of each parsed entity is built once,
// into the entity, at its first reference; that reference and every later
// one then copies the entity's children, and the content libxml2 reports
// again for later references is skipped. An internal entity that no
// reference in content built (one used only in attribute values, or not at
// all) is built after the document element, from its text parsed apart.
class DomSink final : public brenic_internal::ParseSink {
public:
    DomSink(NameCache& names, bool namespaces, bool includeIgnorable, bool expandReferences)
        : m_builder(names),
          m_namespaces(namespaces),
          m_includeIgnorable(includeIgnorable),
          m_expandReferences(expandReferences) {}

    DOM_Document finish() { return m_builder.finish(); }

    void startDocument() override {}
    void endDocument() override {}

    void startElement(const ElementEvent& element) override {
        if (m_skip != 0) {
            return;
        }
        add(kNodeCost + element.qname.size);
        if (m_namespaces) {
            m_builder.startElementNS(bytes(element.uri), bytes(element.prefix),
                                     bytes(element.localName));
            for (std::size_t i = 0; i < element.attributeCount; ++i) {
                const AttributeEvent& a = element.attributes[i];
                m_builder.attributeNS(bytes(a.uri), bytes(a.prefix), bytes(a.localName),
                                      bytes(a.value), a.specified, a.type == AttributeType::Id);
            }
        } else {
            m_builder.startElement(bytes(element.qname));
            for (std::size_t i = 0; i < element.attributeCount; ++i) {
                const AttributeEvent& a = element.attributes[i];
                m_builder.attribute(bytes(a.qname), bytes(a.value), a.specified,
                                    a.type == AttributeType::Id);
            }
        }
    }

    void endElement(const ElementEvent&) override {
        if (m_skip == 0) {
            m_builder.endElement();
        }
    }

    void characters(Utf8 text) override {
        if (m_skip == 0) {
            add(text.size);
            m_builder.text(bytes(text));
        }
    }

    void ignorableWhitespace(Utf8 text) override {
        if (m_skip == 0 && m_includeIgnorable) {
            add(text.size);
            m_builder.text(bytes(text));
        }
    }

    void cdata(Utf8 text) override {
        if (m_skip == 0) {
            add(kNodeCost + text.size);
            m_builder.cdata(bytes(text));
        }
    }

    void comment(Utf8 text) override {
        if (m_skip == 0) {
            add(kNodeCost + text.size);
            m_builder.comment(bytes(text));
        }
    }

    void processingInstruction(Utf8 target, Utf8 data) override {
        if (m_skip == 0) {
            add(kNodeCost + target.size + data.size);
            m_builder.processingInstruction(bytes(target), bytes(data));
        }
    }

    void startEntityReference(Utf8 name) override {
        if (m_skip != 0) {
            ++m_skip;
            return;
        }
        if (m_expandReferences) {
            m_frames.push_back(Frame::Expanded);
            m_sizes.push_back(0);
            return;
        }
        m_name.assign(name.data, name.size);
        if (m_built.count(m_name) != 0) {
            m_frames.push_back(Frame::Copied);
            m_sizes.push_back(0);
            m_skip = 1;
            return;
        }
        if (m_builder.beginEntity(bytes(name))) {
            m_built.emplace(m_name, 0);
            m_frames.push_back(Frame::Building);
            m_sizes.push_back(0);
            return;
        }
        // Not a declared entity the builder can hold content for (an
        // undeclared one, say): keep the content under the reference itself.
        // The refused beginEntity is closed at once, as the builder would
        // otherwise drop everything up to the end of the enclosing element.
        m_builder.endEntity();
        m_builder.beginEntityReference(bytes(name));
        m_frames.push_back(Frame::Inline);
        m_sizes.push_back(0);
    }

    // Content the driver gives again for a reference (other namespace
    // bindings in scope than at the first one, or a validating parse):
    // built under the reference itself, not copied from the entity.
    void startReparsedEntityReference(Utf8 name) override {
        if (m_skip != 0 || m_expandReferences) {
            startEntityReference(name);
            return;
        }
        m_builder.beginEntityReference(bytes(name));
        m_frames.push_back(Frame::Inline);
        m_sizes.push_back(0);
    }

    std::size_t endEntityReference(Utf8 name) override {
        if (m_skip > 1) {
            --m_skip;
            return 0;
        }
        if (m_frames.empty()) {
            return 0;
        }
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        std::size_t size = m_sizes.back();
        m_sizes.pop_back();
        // What a copy adds is charged: copies of copies are how an entity
        // bomb grows without libxml2 expanding anything.
        std::size_t copied = 0;
        switch (frame) {
            case Frame::Expanded:
                break;
            case Frame::Copied:
                m_skip = 0;
                m_name.assign(name.data, name.size);
                copied = m_built[m_name];
                size = copied;
                m_builder.entityReference(bytes(name));
                break;
            case Frame::Building:
                m_builder.endEntity();
                m_name.assign(name.data, name.size);
                m_built[m_name] = size;
                copied = size;
                m_builder.entityReference(bytes(name));
                break;
            case Frame::Inline:
                m_builder.endEntityReference();
                break;
            case Frame::Entity:
            case Frame::Skipped:
                break;  // closed by endEntityContent
        }
        add(kNodeCost + size);
        return copied;
    }

    // Entities that no reference in content has built get their content
    // after the document element; with references expanded, nested ones
    // need their content every time.
    bool wantsEntityContent(Utf8 name) override {
        m_name.assign(name.data, name.size);
        return m_expandReferences || m_built.count(m_name) == 0;
    }

    void startEntityContent(Utf8 name) override {
        m_sizes.push_back(0);
        if (m_skip == 0 && m_builder.beginEntity(bytes(name))) {
            m_contentName.assign(name.data, name.size);
            m_built.emplace(m_contentName, 0);
            m_frames.push_back(Frame::Entity);
            return;
        }
        if (m_skip == 0) {
            m_builder.endEntity();  // what beginEntity refused
        }
        m_frames.push_back(Frame::Skipped);
        ++m_skip;
    }

    void endEntityContent() override {
        if (m_frames.empty()) {
            return;
        }
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        const std::size_t size = m_sizes.back();
        m_sizes.pop_back();
        if (frame == Frame::Entity) {
            m_builder.endEntity();
            m_built[m_contentName] = size;
        } else if (m_skip != 0) {
            --m_skip;
        }
    }

    void startDoctype(Utf8 name, Utf8 publicId, Utf8 systemId) override {
        m_doctypeName = Text(name);
        m_doctypePublicId = Text(publicId);
        m_doctypeSystemId = Text(systemId);
    }

    void entityDecl(const EntityDeclEvent& entity) override {
        m_declarations.push_back({false, Text(entity.name), Text(entity.publicId),
                                  Text(entity.systemId), Text(entity.notation)});
    }

    void notationDecl(Utf8 name, Utf8 publicId, Utf8 systemId) override {
        m_declarations.push_back({true, Text(name), Text(publicId), Text(systemId), Text()});
    }

    void attributeDefault(Utf8 element, Utf8 attribute, Utf8 value, AttributeType type) override {
        m_defaults.push_back(
            {Text(element), Text(attribute), Text(value), type == AttributeType::Id});
    }

    void endDoctype(Utf8 internalSubset) override {
        m_builder.documentType(m_doctypeName.get(), m_doctypePublicId.get(),
                               m_doctypeSystemId.get(), bytes(internalSubset));
        for (const Declaration& d : m_declarations) {
            if (d.notation) {
                m_builder.notationDecl(d.name.get(), d.publicId.get(), d.systemId.get());
            } else {
                m_builder.entityDecl(d.name.get(), d.publicId.get(), d.systemId.get(),
                                     d.notationName.get());
            }
        }
        m_declarations.clear();
        for (const Default& d : m_defaults) {
            m_builder.attributeDefault(d.element.get(), d.attribute.get(), d.value.get(), d.isId);
        }
        m_defaults.clear();
    }

private:
    static constexpr std::size_t kNodeCost = brenic_internal::kNodeExpansionCost;

    enum class Frame : unsigned char { Expanded, Copied, Building, Inline, Entity, Skipped };

    // Adds to the size of the innermost open reference's content.
    void add(std::size_t size) {
        if (!m_sizes.empty()) {
            m_sizes.back() += size;
        }
    }
    struct Declaration {
        bool notation;
        Text name;
        Text publicId;
        Text systemId;
        Text notationName;
    };

    struct Default {
        Text element;
        Text attribute;
        Text value;
        bool isId;
    };

    DocumentBuilder m_builder;
    bool m_namespaces;
    bool m_includeIgnorable;
    bool m_expandReferences;
    std::vector<Frame> m_frames;
    std::size_t m_skip = 0;
    // Entities whose content the builder holds, with its size.
    std::unordered_map<std::string, std::size_t> m_built;
    std::vector<std::size_t> m_sizes;
    std::string m_name;
    // The entity whose content startEntityContent began (they do not nest).
    std::string m_contentName;
    Text m_doctypeName;
    Text m_doctypePublicId;
    Text m_doctypeSystemId;
    std::vector<Declaration> m_declarations;
    std::vector<Default> m_defaults;
};

}  // namespace

DOMParser::DOMParser() : m_names(std::make_unique<NameCache>()) {}
DOMParser::~DOMParser() = default;

void DOMParser::parse(const InputSource& source, bool) {
    m_document = DOM_Document();
    m_errorCount = 0;
    m_sawElementDeclaration = false;
    m_leftDtdPartUnread = false;
    brenic_internal::DriverSettings settings(m_settings);
    // A document that keeps its references copies an entity's content from
    // its first reference. One that expands them has nothing to copy from:
    // each reference needs the whole content again, as a SAX handler does.
    settings.repeatEntityContent = m_expandEntityReferences;
    settings.endElementNames = false;  // DomSink::endElement closes the open element
    DomSink sink(*m_names, m_settings.namespaces, m_includeIgnorableWhitespace,
                 m_expandEntityReferences);
    brenic_internal::LibxmlDriver driver(sink, settings);
    if (m_settings.errorHandler != nullptr) {
        m_settings.errorHandler->resetErrors();
    }
    const brenic_internal::LibxmlDriver::OutcomeCopy outcome{
        driver, m_errorCount, m_sawElementDeclaration, m_leftDtdPartUnread};
    driver.parse(source);
    if (driver.sawFatalError() && m_settings.exitOnFirstFatalError) {
        return;
    }
    m_document = sink.finish();
}
