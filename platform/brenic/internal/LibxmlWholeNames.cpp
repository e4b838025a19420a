// LibxmlDriver, validation without namespace processing: the tree libxml2
// validates, and its attribute declarations, made with names as written.
//
// libxml2's own tree builder and attribute declaration split every name at
// its first colon as namespace processing would: they look the prefix up as
// a namespace (a warning when it is unbound, and the element then validated
// under its local name alone), and a name that is not a namespace name (a
// colon first or last, a local part that cannot start a name) is a fatal
// error. Without namespace processing a colon is a name character like any
// other. The driver builds that tree itself. An element keeps its whole
// name, under which libxml2's validator finds its declaration (it cuts a
// name at its first colon, unless the colon comes first, both where it
// declares and where it looks up). An attribute is cut in that same way,
// its prefix carried by a stand-in namespace that binds nothing: the
// validator's check of required attributes compares the parts.

#include <libxml/entities.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/brenic/internal/LibxmlCompat.hpp"
#include "platform/brenic/internal/LibxmlDriver.hpp"
#include "platform/brenic/internal/LibxmlSupport.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// Frees what xmlStringDecodeEntities and the normaliser return.
struct XmlString {
    xmlChar* text = nullptr;
    ~XmlString() { xmlFree(text); }
};

bool declaresNothing(const xmlDtd* dtd) {
    return dtd == nullptr || (dtd->notations == nullptr && dtd->elements == nullptr &&
                              dtd->attributes == nullptr && dtd->entities == nullptr);
}

}  // namespace

void LibxmlDriver::ValidationNamespaces::FreeNamespace::operator()(_xmlNs* ns) const {
    xmlFreeNs(ns);
}

LibxmlDriver::ValidationNamespaces::ValidationNamespaces() = default;
LibxmlDriver::ValidationNamespaces::~ValidationNamespaces() = default;

// A name as libxml2's validator cuts it when it looks it up: before and
// after the first colon, unless the colon comes first (xmlSplitQName3).
// The prefix goes to a stand-in namespace, one per prefix.
_xmlNs* LibxmlDriver::wholeNamePrefix(const unsigned char* name, const unsigned char*& local) {
    int prefixLength = 0;
    local = xmlSplitQName3(name, &prefixLength);
    if (local == nullptr) {
        local = name;
        return nullptr;
    }
    std::string prefix(chars(name), static_cast<std::size_t>(prefixLength));
    auto found = m_state.validationNamespaces.prefixes.find(prefix);
    if (found == m_state.validationNamespaces.prefixes.end()) {
        std::unique_ptr<_xmlNs, ValidationNamespaces::FreeNamespace> ns(
            libxml_compat::newUnboundNamespace(xml(prefix.c_str())));
        if (!ns) {
            throw std::bad_alloc();
        }
        found =
            m_state.validationNamespaces.prefixes.emplace(std::move(prefix), std::move(ns)).first;
    }
    return found->second.get();
}

void LibxmlDriver::startWholeNameElement(_xmlParserCtxt* c, const unsigned char* name,
                                         const unsigned char** attributes) {
    xmlDocPtr doc = c->myDoc;
    if (doc == nullptr) {
        return;
    }
    if (libxml_compat::validating(c) && doc->extSubset == nullptr &&
        declaresNothing(doc->intSubset)) {
        raiseHere(XML_ERR_ERROR, "Validation failed: no DTD found !");
        libxml_compat::setValidating(c, 0);
    }
    xmlNodePtr element = xmlNewDocNode(doc, nullptr, name, nullptr);
    if (element == nullptr) {
        throw std::bad_alloc();
    }
    if (c->input != nullptr) {
        element->line =
            static_cast<unsigned short>(c->input->line < 65535 ? c->input->line : 65535);
    }
    // Linked as libxml2's builder links it: the root after the document
    // type node, any other element under the open one.
    xmlNodePtr parent = c->node;
    if (doc->children == nullptr) {
        xmlAddChild(reinterpret_cast<xmlNodePtr>(doc), element);
    } else if (parent == nullptr) {
        parent = doc->children;
    }
    if (nodePush(c, element) < 0) {
        xmlUnlinkNode(element);
        xmlFreeNode(element);
        throw std::bad_alloc();
    }
    if (parent != nullptr) {
        if (parent->type == XML_ELEMENT_NODE) {
            xmlAddChild(parent, element);
        } else {
            xmlAddSibling(parent, element);
        }
    }
    for (std::size_t i = 0; attributes != nullptr && attributes[i] != nullptr; i += 2) {
        addWholeNameAttribute(c, element, attributes[i],
                              attributes[i + 1] != nullptr ? attributes[i + 1] : xml(""));
    }
    addWholeNameDefaults(c, element, name, attributes);
    checkRequiredWholeNames(c, element, name, attributes);
}

namespace {

bool given(const unsigned char** attributes, const xmlChar* name) {
    for (std::size_t i = 0; attributes != nullptr && attributes[i] != nullptr; i += 2) {
        if (xmlStrEqual(attributes[i], name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// As libxml2's builder does: the attributes that the declarations of the
// internal, then the external subset default and the start tag leaves out
// go into the tree (and are validated there), and in a standalone document
// each one defaulted from the external subset is an error.
void LibxmlDriver::addWholeNameDefaults(_xmlParserCtxt* c, _xmlNode* element,
                                        const unsigned char* name,
                                        const unsigned char** attributes) {
    xmlDocPtr doc = c->myDoc;
    xmlDtdPtr subsets[2] = {doc->intSubset, doc->extSubset};
    for (xmlDtdPtr dtd : subsets) {
        xmlElementPtr declaration = dtd != nullptr ? xmlGetDtdElementDesc(dtd, name) : nullptr;
        if (declaration == nullptr) {
            continue;
        }
        for (xmlAttributePtr a = declaration->attributes; a != nullptr; a = a->nexth) {
            if (a->defaultValue == nullptr) {
                continue;
            }
            const std::string whole = a->prefix != nullptr
                                          ? std::string(chars(a->prefix)) + ":" + chars(a->name)
                                          : std::string(chars(a->name));
            if (given(attributes, xml(whole.c_str()))) {
                continue;
            }
            const bool internal = doc->intSubset != nullptr &&
                                  xmlGetDtdQAttrDesc(doc->intSubset, a->elem, a->name, a->prefix);
            if (libxml_compat::validating(c) && doc->standalone == 1 && dtd == doc->extSubset &&
                !internal) {
                raiseHere(XML_ERR_ERROR, "standalone: attribute " + whole + " on " +
                                             chars(a->elem) + " defaulted from external subset");
                c->valid = 0;
            }
            // A declaration of the internal subset counts over one of the
            // external subset.
            if (dtd == doc->intSubset || !internal) {
                addWholeNameAttribute(c, element, xml(whole.c_str()), a->defaultValue);
            }
        }
    }
}

// libxml2 takes a required attribute p:x as given when the element has an
// attribute x, or q:x, and only warns: with namespaces those might name
// one attribute. Here they are other attributes, and p:x is missing.
void LibxmlDriver::checkRequiredWholeNames(_xmlParserCtxt* c, _xmlNode* element,
                                           const unsigned char* name,
                                           const unsigned char** attributes) {
    xmlDocPtr doc = c->myDoc;
    if (!libxml_compat::validating(c) || !c->wellFormed || doc->intSubset == nullptr) {
        return;
    }
    xmlElementPtr declaration = xmlGetDtdElementDesc(doc->intSubset, name);
    if (declaration == nullptr && doc->extSubset != nullptr) {
        declaration = xmlGetDtdElementDesc(doc->extSubset, name);
    }
    for (xmlAttributePtr a = declaration != nullptr ? declaration->attributes : nullptr;
         a != nullptr; a = a->nexth) {
        if (a->def != XML_ATTRIBUTE_REQUIRED || a->prefix == nullptr ||
            xmlStrEqual(a->prefix, xml("xmlns"))) {
            continue;
        }
        const std::string whole = std::string(chars(a->prefix)) + ":" + chars(a->name);
        bool present = false;
        for (std::size_t i = 0; attributes != nullptr && attributes[i] != nullptr && !present;
             i += 2) {
            present = whole == chars(attributes[i]);
        }
        bool sameLocalName = false;
        for (xmlAttrPtr p = element->properties; p != nullptr && !sameLocalName; p = p->next) {
            sameLocalName = xmlStrEqual(p->name, a->name) != 0;
        }
        if (!present && sameLocalName) {
            raiseHere(XML_ERR_ERROR,
                      "Element " + std::string(chars(name)) + " does not carry attribute " + whole);
            c->valid = 0;
        }
    }
}

void LibxmlDriver::addWholeNameAttribute(_xmlParserCtxt* c, _xmlNode* element,
                                         const unsigned char* name, const unsigned char* value) {
    xmlDocPtr doc = c->myDoc;
    const bool validate =
        libxml_compat::validating(c) && c->wellFormed && doc->intSubset != nullptr;
    // The value with its entity references replaced, then normalised as its
    // declared type requires: what validity is judged on.
    XmlString decoded;
    XmlString normalised;
    const xmlChar* checked = value;
    if (validate) {
        ++c->depth;
        decoded.text = xmlStringDecodeEntities(c, value, XML_SUBSTITUTE_REF, 0, 0, 0);
        --c->depth;
        if (decoded.text != nullptr) {
            checked = decoded.text;
        }
        normalised.text =
            xmlValidCtxtNormalizeAttributeValue(&c->vctxt, doc, element, name, checked);
        if (normalised.text != nullptr) {
            checked = normalised.text;
        }
    }
    // An xmlns attribute binds nothing here; libxml2 keeps it as a
    // declaration of the element all the same (where it can: not for the
    // prefix xml), which its check of the element's declared attributes
    // looks for.
    const bool defaultDeclaration = xmlStrEqual(name, xml("xmlns")) != 0;
    const bool prefixDeclaration = std::strncmp(chars(name), "xmlns:", 6) == 0;
    if (defaultDeclaration || prefixDeclaration) {
        const xmlChar* prefix = prefixDeclaration ? name + 6 : nullptr;
        xmlNsPtr declared = xmlNewNs(element, checked, prefix);
        if (declared != nullptr && validate) {
            c->valid &= xmlValidateOneNamespace(&c->vctxt, doc, element, prefix, declared, checked);
        }
        return;  // xmlns:xml is the driver's to check (checkNameValidity)
    }
    const unsigned char* local = nullptr;
    xmlNsPtr ns = wholeNamePrefix(name, local);
    // Made without its value, which would register an ID before the
    // validator registers it; the value as one text node, as written (a
    // list of nodes for its references would build the entities' content
    // behind the driver's back).
    xmlAttrPtr attribute = xmlNewNsProp(element, nullptr, local, nullptr);
    if (attribute == nullptr) {
        throw std::bad_alloc();
    }
    attribute->ns = ns;
    xmlNodePtr text = xmlNewDocText(doc, value);
    if (text == nullptr) {
        throw std::bad_alloc();
    }
    text->parent = reinterpret_cast<xmlNodePtr>(attribute);
    attribute->children = text;
    attribute->last = text;
    if (validate) {
        c->valid &= xmlValidateOneAttribute(&c->vctxt, doc, element, attribute, checked);
    }
}

// libxml2's declaration of an attribute, with the attribute's name cut as
// its look-ups cut it.
void LibxmlDriver::declareWholeNameAttribute(_xmlParserCtxt* c, const unsigned char* element,
                                             const unsigned char* name, int type, int def,
                                             const unsigned char* defaultValue,
                                             _xmlEnumeration* values) {
    xmlDocPtr doc = c->myDoc;
    xmlDtdPtr dtd = c->inSubset == 1   ? (doc != nullptr ? doc->intSubset : nullptr)
                    : c->inSubset == 2 ? (doc != nullptr ? doc->extSubset : nullptr)
                                       : nullptr;
    if (dtd == nullptr) {
        xmlFreeEnumeration(values);
        return;
    }
    int prefixLength = 0;
    const xmlChar* local = xmlSplitQName3(name, &prefixLength);
    const std::string prefix =
        local != nullptr ? std::string(chars(name), static_cast<std::size_t>(prefixLength))
                         : std::string();
    c->vctxt.valid = 1;
    xmlAttributePtr declaration = xmlAddAttributeDecl(
        &c->vctxt, dtd, element, local != nullptr ? local : name,
        local != nullptr ? xml(prefix.c_str()) : nullptr, static_cast<xmlAttributeType>(type),
        static_cast<xmlAttributeDefault>(def), defaultValue, values);
    if (c->vctxt.valid == 0) {
        c->valid = 0;
    }
    if (declaration != nullptr && libxml_compat::validating(c) && c->wellFormed &&
        doc->intSubset != nullptr) {
        c->valid &= xmlValidateAttributeDecl(&c->vctxt, doc, declaration);
    }
}

}  // namespace brenic_internal
