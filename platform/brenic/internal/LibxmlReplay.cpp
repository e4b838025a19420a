// LibxmlDriver, entity content played back: libxml2's tree of an entity's
// content sent to the sink as events, and the content of internal entities
// that no reference built, parsed apart from the document.

#include "platform/brenic/internal/LibxmlDriver.hpp"

#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/brenic/internal/LibxmlSupport.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// One step of the replay: a node to enter, or one whose children have been
// played and which is now left.
struct ReplayStep {
    xmlNodePtr node;
    bool leaving;
};

// Stacks `first` and its following siblings so that `first` is on top.
void pushSiblings(std::vector<ReplayStep>& stack, xmlNodePtr first) {
    const std::size_t mark = stack.size();
    for (xmlNodePtr n = first; n != nullptr; n = n->next) {
        stack.push_back({n, false});
    }
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
}

// libxml2's tree splits prefixed names even without namespace processing;
// the qualified name is put back together.
std::string qualifiedName(const xmlNs* ns, const xmlChar* name) {
    if (ns != nullptr && ns->prefix != nullptr) {
        return std::string(chars(ns->prefix)) + ":" + chars(name);
    }
    return chars(name);
}

ElementEvent elementEvent(xmlNodePtr node, const std::string& qname, bool namespaces) {
    ElementEvent event;
    event.qname = Utf8(qname.data(), qname.size());
    if (namespaces) {
        event.localName = range(node->name);
        if (node->ns != nullptr) {
            event.prefix = range(node->ns->prefix);
            event.uri = range(node->ns->href);
        }
    } else {
        event.localName = event.qname;
    }
    return event;
}

}  // namespace

// Plays the tree without recursion: an explicit stack holds the nodes still
// to enter and the elements and references still to leave. References nest
// as deep as entity references may anywhere (a cycle libxml2 has not caught
// would otherwise never end); deeper is a fatal error, not content left out.
void LibxmlDriver::replayContent(_xmlNode* first, int reparseDepth) {
    std::vector<ReplayStep> stack;
    pushSiblings(stack, first);
    int openReferences = 0;
    while (!stack.empty() && active()) {
        const ReplayStep step = stack.back();
        stack.pop_back();
        xmlNodePtr node = step.node;
        switch (node->type) {
            case XML_ELEMENT_NODE: {
                const std::string qname = qualifiedName(node->ns, node->name);
                if (step.leaving) {
                    popElement();
                    m_sink.endElement(elementEvent(node, qname, m_settings.namespaces));
                    break;
                }
                replayStartTag(node, qname);
                stack.push_back({node, true});
                pushSiblings(stack, node->children);
                break;
            }
            case XML_TEXT_NODE: {
                const Utf8 value = range(node->content);
                chargeExpansion(value.size);
                emitText(value, false);
                break;
            }
            case XML_CDATA_SECTION_NODE: {
                const Utf8 value = range(node->content);
                chargeExpansion(value.size);
                m_sink.cdata(value);
                break;
            }
            case XML_COMMENT_NODE:
                m_sink.comment(range(node->content));
                break;
            case XML_PI_NODE:
                m_sink.processingInstruction(range(node->name), node->content != nullptr
                                                                    ? range(node->content)
                                                                    : Utf8("", 0));
                break;
            case XML_ENTITY_REF_NODE:
                if (step.leaving) {
                    --openReferences;
                    chargeExpansion(m_sink.endEntityReference(range(node->name)));
                } else if (reparseDepth >= 0) {
                    replayReparsedReference(node, reparseDepth);
                } else if (++openReferences > kMaxEntityDepth) {
                    reportFatal("Entity references nested deeper than " +
                                std::to_string(kMaxEntityDepth) + " levels at '" +
                                chars(node->name) + "' (a reference cycle?)");
                    stop();
                } else {
                    m_sink.startEntityReference(range(node->name));
                    stack.push_back({node, true});
                    xmlEntityPtr entity =
                        node->doc != nullptr ? xmlGetDocEntity(node->doc, node->name) : nullptr;
                    if (entity != nullptr) {
                        restoreEntity(entity);
                        pushSiblings(stack, entity->children);
                    }
                }
                break;
            default:
                break;
        }
    }
}

void LibxmlDriver::replayStartTag(_xmlNode* node, const std::string& qname) {
    const bool namespaces = m_settings.namespaces;
    ElementEvent event = elementEvent(node, qname, namespaces);
    bool replaced = false;
    if (namespaces && node->ns != nullptr) {
        event.uri = namespaceName(node->ns->href, replaced);
    }
    // The names and values are all made before any event points into them,
    // so that no string moves afterwards. A declaration libxml2 made up for
    // an unbound prefix has no URI and was never written.
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
        if (ns->href != nullptr) {
            names.push_back(ns->prefix != nullptr ? std::string("xmlns:") + chars(ns->prefix)
                                                  : std::string("xmlns"));
            const Utf8 name = std::strchr(chars(ns->href), '&') != nullptr
                                  ? declaredNamespace(ns->prefix, ns->href)
                                  : range(ns->href);
            values.emplace_back(name.data, name.size);
        }
    }
    for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next) {
        names.push_back(qualifiedName(a->ns, a->name));
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        values.push_back(value != nullptr ? chars(value) : "");
        xmlFree(value);
    }
    std::vector<AttributeEvent> attributes;
    std::size_t index = 0;
    for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
        if (ns->href != nullptr) {
            attributes.push_back(
                namespaceDeclaration(Utf8(names[index].data(), names[index].size()), ns->prefix,
                                     Utf8(values[index].data(), values[index].size()), namespaces));
            ++index;
        }
    }
    for (xmlAttrPtr p = node->properties; p != nullptr; p = p->next, ++index) {
        AttributeEvent a;
        a.qname = Utf8(names[index].data(), names[index].size());
        a.localName = namespaces ? range(p->name) : a.qname;
        if (namespaces && p->ns != nullptr) {
            a.prefix = range(p->ns->prefix);
            a.uri = namespaceName(p->ns->href, replaced);
        }
        a.value = Utf8(values[index].data(), values[index].size());
        a.type = typeOf(p->atype);
        // libxml2's tree does not say which attributes a DTD default
        // supplied: one whose value is its declared default is taken as
        // supplied.
        a.specified = !isDeclaredDefault(node, p, values[index]);
        attributes.push_back(a);
    }
    event.attributes = attributes.data();
    event.attributeCount = attributes.size();
    chargeExpansion(qname.size() + kNodeExpansionCost);
    pushElement(namespaces ? node->name : xml(qname.c_str()),
                namespaces && node->ns != nullptr ? node->ns->prefix : nullptr);
    m_sink.startElement(event);
}

// Content parsed apart from the document: a nested reference gets its
// entity's content parsed the same way, when the sink wants it (asked
// before the reference begins, which may settle it).
void LibxmlDriver::replayReparsedReference(_xmlNode* node, int reparseDepth) {
    xmlEntityPtr entity = node->doc != nullptr ? xmlGetDocEntity(node->doc, node->name) : nullptr;
    const bool give = entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY &&
                      m_sink.wantsEntityContent(range(node->name));
    m_sink.startEntityReference(range(node->name));
    if (give) {
        giveEntityContent(entity, reparseDepth + 1);
    }
    chargeExpansion(m_sink.endEntityReference(range(node->name)));
}

void LibxmlDriver::giveUnreferencedEntities(_xmlParserCtxt* c) {
    if (c->myDoc == nullptr || !active()) {
        return;
    }
    std::vector<xmlEntityPtr> entities;
    xmlDtdPtr subsets[2] = {c->myDoc->intSubset, c->myDoc->extSubset};
    for (xmlDtdPtr dtd : subsets) {
        if (dtd == nullptr || dtd->entities == nullptr) {
            continue;
        }
        xmlHashScan(
            static_cast<xmlHashTablePtr>(dtd->entities),
            [](void* payload, void* data, const xmlChar*) {
                auto* entity = static_cast<xmlEntityPtr>(payload);
                if (entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
                    static_cast<std::vector<xmlEntityPtr>*>(data)->push_back(entity);
                }
            },
            &entities);
    }
    for (xmlEntityPtr entity : entities) {
        if (!active()) {
            break;
        }
        if (!m_sink.wantsEntityContent(range(entity->name))) {
            continue;
        }
        m_sink.startEntityContent(range(entity->name));
        giveEntityContent(entity, 0);
        m_sink.endEntityContent();
    }
    m_state.current = c;
}

void LibxmlDriver::giveEntityContent(_xmlEntity* entity, int depth) {
    // Deeper than any reference may nest (a cycle, which only a reference
    // in the document would have shown): the content is left out.
    if (depth > kMaxEntityDepth || entity->content == nullptr || entity->length == 0 ||
        m_state.context == nullptr || m_state.context->myDoc == nullptr ||
        !chargeExpansion(static_cast<std::size_t>(entity->length) + kNodeExpansionCost)) {
        return;
    }
    // The text is parsed as content of a stand-in element that is not in
    // the document, with the document's declarations; its problems are not
    // the document's (no reference made them part of it) and stay silent.
    xmlNodePtr holder = xmlNewDocNode(m_state.context->myDoc, nullptr, xml("entity"), nullptr);
    if (holder == nullptr) {
        throw std::bad_alloc();
    }
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_DTDATTR;
    if (!m_settings.namespaces) {
        options |= XML_PARSE_SAX1;
    }
    xmlNodePtr list = nullptr;
    const xmlParserErrors result =
        xmlParseInNodeContext(holder, chars(entity->content), entity->length, options, &list);
    struct Release {
        xmlNodePtr holder;
        xmlNodePtr& list;
        ~Release() {
            xmlFreeNodeList(list);
            xmlFreeNode(holder);
        }
    } release{holder, list};
    m_state.current = m_state.context;
    if (result == XML_ERR_OK && list != nullptr) {
        replayContent(list, depth);
    }
}

}  // namespace brenic_internal
