// LibxmlDriver, entity expansion: the stack of entity references being
// expanded, the references themselves, and the expansion budget.

#include "platform/brenic/internal/LibxmlDriver.hpp"

#include <libxml/entities.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/brenic/internal/LibxmlCallbacks.hpp"
#include "platform/brenic/internal/LibxmlCompat.hpp"
#include "platform/brenic/internal/LibxmlSupport.hpp"

namespace brenic_internal {

using namespace driver_support;

namespace {

// The namespace bindings in effect in `context`: the innermost of each
// prefix ("" for the default namespace), with its URI; an undeclared
// default namespace is no binding.
std::vector<std::pair<const char*, const char*>> bindingsOf(const xmlParserCtxt& context) {
    const int count = libxml_compat::namespaceBindingCount(context);
    const xmlChar* const* table = libxml_compat::namespaceBindings(context);
    std::vector<std::pair<const char*, const char*>> bindings;
    std::vector<const char*> seen;
    for (int i = count; i-- > 0;) {
        const char* prefix = table[2 * i] != nullptr ? chars(table[2 * i]) : "";
        const bool shadowed = std::any_of(
            seen.begin(), seen.end(), [&](const char* p) { return std::strcmp(p, prefix) == 0; });
        if (shadowed) {
            continue;
        }
        seen.push_back(prefix);
        const char* uri = table[2 * i + 1] != nullptr ? chars(table[2 * i + 1]) : "";
        if (*prefix != '\0' || *uri != '\0') {
            bindings.emplace_back(prefix, uri);
        }
    }
    return bindings;
}

// The bindings in one form whatever order they were declared in:
// "prefix\0URI\0" for each, by prefix.
std::string scopeOf(const xmlParserCtxt& context) {
    auto bindings = bindingsOf(context);
    std::sort(bindings.begin(), bindings.end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) < 0; });
    std::string scope;
    for (const auto& b : bindings) {
        scope.append(b.first).push_back('\0');
        scope.append(b.second).push_back('\0');
    }
    return scope;
}

}  // namespace

// An empty, already checked entity with content of its own, handed to
// libxml2 in place of any entity once the parse has been stopped. Refusing
// with null would not do: libxml2 then looks the entity up by itself in some
// places and goes on expanding; the stand-in expands to nothing at once.
_xmlEntity* LibxmlDriver::refused(const unsigned char* name, int type) {
    if (!m_refused) {
        m_refused = std::make_unique<RefusedEntity>();
    }
    RefusedEntity& r = *m_refused;
    libxml_compat::makeEmptyEntity(r.entity, r.text, r.empty, name, type);
    return &r.entity;
}

void LibxmlDriver::enterOther(_xmlParserCtxt* context) {
    if (!m_state.frames.empty() && m_state.frames.back().context == context) {
        return;
    }
    // An event from a context below the top closes the entities above it.
    for (std::size_t i = m_state.frames.size(); i-- > 0;) {
        if (m_state.frames[i].context == context) {
            while (m_state.frames.size() > i + 1) {
                popFrame();
            }
            return;
        }
    }
    if (context == m_state.context) {
        while (!m_state.frames.empty()) {
            popFrame();
        }
        return;
    }
    // A new context: libxml2 is reading the replacement content of the
    // entity that the context on top looked up last.
    _xmlParserCtxt* parent =
        m_state.frames.empty() ? m_state.context : m_state.frames.back().context;
    EntityFrame frame{context, nullptr, false};
    if (m_state.pendingContext == parent && m_state.pendingEntity != nullptr) {
        frame.entity = m_state.pendingEntity;
        frame.external = m_state.pendingEntity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY;
    }
    m_state.pendingContext = nullptr;
    m_state.pendingEntity = nullptr;
    m_state.frames.push_back(frame);
    if (frame.entity == nullptr) {
        return;
    }
    const bool reread =
        std::any_of(m_state.setAside.begin(), m_state.setAside.end(),
                    [&](const SetAsideEntity& a) { return a.entity == frame.entity; });
    if (reread) {
        m_sink.startReparsedEntityReference(range(frame.entity->name));
    } else {
        m_sink.startEntityReference(range(frame.entity->name));
    }
}

void LibxmlDriver::popFrame() {
    const EntityFrame frame = m_state.frames.back();
    m_state.frames.pop_back();
    if (frame.entity != nullptr) {
        chargeExpansion(m_sink.endEntityReference(range(frame.entity->name)));
    }
}

void LibxmlDriver::reference(_xmlParserCtxt* context, const unsigned char* name) {
    // The content of this reference came first, from a context of its own:
    // that context is now on top, just above this one.
    if (!m_state.frames.empty() && m_state.frames.back().context != context) {
        const _xmlParserCtxt* parent = m_state.frames.size() == 1
                                           ? m_state.context
                                           : m_state.frames[m_state.frames.size() - 2].context;
        if (parent == context && m_state.frames.back().entity != nullptr &&
            xmlStrEqual(m_state.frames.back().entity->name, name)) {
            xmlEntityPtr entity = m_state.frames.back().entity;
            popFrame();
            m_state.current = context;
            restoreEntity(entity);
            if (!m_settings.repeatEntityContent && !m_settings.validate &&
                entity->children == nullptr && context->myDoc != nullptr) {
                // libxml2 parses an entity's content again at each reference
                // for as long as the entity has no children of its own; one
                // empty text node (freed with the entity) stops that.
                xmlNodePtr marker = xmlNewDocText(context->myDoc, xml(""));
                if (marker != nullptr) {
                    libxml_compat::setEntityChild(entity, marker);
                }
            }
            if (m_settings.namespaces && !m_settings.validate && entity->children != nullptr) {
                m_state.entityScopes.emplace(entity, scopeOf(*context));
            }
            return;
        }
    }
    enter(context);
    m_state.pendingContext = nullptr;
    m_state.pendingEntity = nullptr;
    m_sink.startEntityReference(range(name));
    xmlEntityPtr entity = m_settings.validate && context->myDoc != nullptr
                              ? xmlGetDocEntity(context->myDoc, name)
                              : nullptr;
    if (entity != nullptr && entity->children != nullptr) {
        // libxml2 keeps the content it built when validating and does not
        // report it again; play it back from there.
        replayContent(entity->children);
    }
    chargeExpansion(m_sink.endEntityReference(range(name)));
}

void LibxmlDriver::rescopeEntity(_xmlParserCtxt* context, _xmlEntity* entity) {
    // Set aside by a reference whose content libxml2 did not read (one in
    // an attribute value): given back before anything else.
    restoreEntity(entity);
    if (entity->children == nullptr || (!m_settings.namespaces && !m_settings.validate)) {
        return;
    }
    // Text without markup or references holds no name and no attribute:
    // its content is the same at every reference.
    if (entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->content != nullptr &&
        std::strpbrk(chars(entity->content), "<&") == nullptr) {
        return;
    }
    // When validating, what libxml2 keeps is the tree it validated, built
    // apart from the document: under namespace processing its names carry
    // the bindings of the first reference, and without, it lacks the
    // attributes that DTD defaults supply. The text is parsed again at
    // every reference (and validated there again).
    if (!m_settings.validate) {
        const auto first = m_state.entityScopes.find(entity);
        if (first == m_state.entityScopes.end() || first->second == scopeOf(*context)) {
            return;
        }
    }
    SetAsideEntity aside{entity, nullptr, nullptr};
    m_state.setAside.reserve(m_state.setAside.size() + 1);
    libxml_compat::takeEntityChildren(entity, aside.children, aside.last);
    m_state.setAside.push_back(aside);
}

void LibxmlDriver::inheritNamespaces(_xmlParserCtxt* entityContext) {
    _xmlParserCtxt* referencing = m_state.pendingContext;
    const xmlEntityPtr entity = m_state.pendingEntity;
    if (!m_settings.namespaces || entityContext == nullptr || referencing == nullptr ||
        referencing == entityContext || entity == nullptr ||
        entity->etype != XML_EXTERNAL_GENERAL_PARSED_ENTITY) {
        return;
    }
    if (!libxml_compat::inheritNamespaceBindings(entityContext, *referencing)) {
        throw std::bad_alloc();
    }
}

// libxml2 builds the tree it validates an entity's content in under a
// holder of its own, apart from the document, where it finds none of the
// bindings made outside the entity: it warns that a prefix is not found,
// drops it from the element, and validates the element under its local
// name alone. While a top-level element of the content is built, the
// holder declares the bindings in scope at the reference.
void LibxmlDriver::lendNamespaces(_xmlParserCtxt* c) {
    if (c == m_state.context || c->node == nullptr || c->nodeNr != 1) {
        return;
    }
    xmlNodePtr holder = c->node;
    const auto bindings = bindingsOf(*c);
    if (bindings.empty()) {
        return;
    }
    LentNamespaces lent{holder, nullptr, nullptr};
    for (const auto& b : bindings) {
        xmlNsPtr ns = xmlNewNs(nullptr, xml(b.second), *b.first != '\0' ? xml(b.first) : nullptr);
        if (ns == nullptr) {
            continue;  // the xml prefix, which needs no declaration
        }
        if (lent.first == nullptr) {
            lent.first = ns;
        } else {
            lent.last->next = ns;
        }
        lent.last = ns;
    }
    if (lent.first == nullptr) {
        return;
    }
    lent.last->next = holder->nsDef;
    holder->nsDef = lent.first;
    m_state.lentNamespaces.push_back(lent);
}

// At the end of a top-level element: the holder's declarations are taken
// back, and kept for the elements that name them until the parse ends.
// Declarations lent to a holder that libxml2 has freed with them (content
// given up after a fatal error) are only forgotten.
void LibxmlDriver::reclaimNamespaces(_xmlParserCtxt* c) {
    if (c == m_state.context || c->node == nullptr || c->nodeNr != 1) {
        return;
    }
    for (std::size_t i = m_state.lentNamespaces.size(); i-- > 0;) {
        const LentNamespaces lent = m_state.lentNamespaces[i];
        if (lent.holder != c->node || c->node->nsDef != lent.first) {
            continue;
        }
        c->node->nsDef = lent.last->next;
        lent.last->next = nullptr;
        for (xmlNsPtr ns = lent.first; ns != nullptr;) {
            xmlNsPtr next = ns->next;
            ns->next = nullptr;
            m_state.validationNamespaces.lent.emplace_back(ns);
            ns = next;
        }
        m_state.lentNamespaces.resize(i);
        return;
    }
}

bool LibxmlDriver::restoreEntity(_xmlEntity* entity) {
    for (std::size_t i = m_state.setAside.size(); i-- > 0;) {
        const SetAsideEntity aside = m_state.setAside[i];
        if (aside.entity == entity) {
            libxml_compat::giveBackEntityChildren(entity, aside.children, aside.last);
            m_state.setAside.erase(m_state.setAside.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

void LibxmlDriver::restoreSetAside() {
    while (!m_state.setAside.empty()) {
        restoreEntity(m_state.setAside.back().entity);
    }
}

bool LibxmlDriver::chargeExpansion(std::size_t bytes) {
    m_state.expanded += bytes;
    const std::size_t limit = kExpansionBaseBytes + kExpansionFactor * documentBytesRead();
    if (m_state.expanded <= limit) {
        return true;
    }
    if (active()) {
        reportFatal("Entity expansion exceeds the limit of " + std::to_string(limit) +
                    " bytes (an entity expansion attack?)");
        stop();
    }
    return false;
}

std::size_t LibxmlDriver::documentBytesRead() const {
    if (m_state.context == nullptr || m_state.context->inputNr == 0) {
        return 0;
    }
    return libxml_compat::firstInputPosition(*m_state.context).offset;
}

}  // namespace brenic_internal
