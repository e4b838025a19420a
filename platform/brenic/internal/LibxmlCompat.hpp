#pragma once

// LibxmlCompat: every place where the driver reaches into libxml2's
// structures past its functions, written for libxml2 2.9.14 (Debian 12).
//
// libxml2 has no function for a few things the driver needs: handing an
// existing context a handler table of our own, reading external entities
// without validating, the offset of the document entity read so far, making
// a context give up without freeing its input, an entity's content and URI
// replaced, a kept context's options taken back, the number of its next
// input. Those writes and the fields whose meaning later releases change
// (an entity's `checked`, a context's `recovery`) are all here, so that a
// move to another libxml2 is a change to this one file. Reading the plain
// fields of the current input (line, column, file name, cursor) and of the
// context's document stays where it is used: they are part of every 2.9
// release's public structures.
//
// CMake refuses a libxml2 outside the tested range (cmake/BrenicLibxml2.cmake)
// and the check below repeats it for any other build.
//
// Nothing here owns memory beyond what libxml2's own rules give: an entity
// takes ownership of the content, URI or children handed to it and frees
// them with itself.
//
// Thread-safety: each function touches only the context or entity it is
// given; one thread at a time per context.

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlversion.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>

#if LIBXML_VERSION < 20914 || LIBXML_VERSION >= 21000
#error "The Brenic driver is written for libxml2 2.9.14 up to (not including) 2.10"
#endif

namespace brenic_internal {
namespace libxml_compat {

// Replaces the context's handler table by a copy of `sax`, and makes
// `owner` the context's _private pointer (libxml2 copies it into the
// contexts it makes for entity content). False when out of memory.
inline bool installHandler(xmlParserCtxtPtr ctxt, const xmlSAXHandler& sax, void* owner) {
    if (ctxt->sax != nullptr) {
        xmlFree(ctxt->sax);
    }
    ctxt->sax = static_cast<xmlSAXHandlerPtr>(xmlMalloc(sizeof(xmlSAXHandler)));
    if (ctxt->sax == nullptr) {
        return false;
    }
    std::memcpy(ctxt->sax, &sax, sizeof sax);
    ctxt->userData = ctxt;
    ctxt->_private = owner;
    return true;
}

// After xmlCtxtUseOptions: libxml2 reads external parsed entities only
// with XML_PARSE_DTDVALID among its options; the context's validate flag
// alone decides whether it validates. `sax2` chooses namespace-aware
// events.
inline void readExternalEntities(xmlParserCtxtPtr ctxt, bool validate, bool sax2) {
    ctxt->options |= XML_PARSE_DTDVALID;
    ctxt->validate = validate ? 1 : 0;
    ctxt->sax2 = sax2 ? 1 : 0;
}

// The largest of the context's stacks (inputs, nodes, names, white space
// modes, namespaces, a start tag's attributes), as far as they have grown.
inline int deepestStack(const xmlParserCtxt& ctxt) {
    int deepest = ctxt.inputMax;
    for (int size : {ctxt.nodeMax, ctxt.nameMax, ctxt.spaceMax, ctxt.nsMax, ctxt.maxatts}) {
        deepest = size > deepest ? size : deepest;
    }
    return deepest;
}

// The functions validity problems go to, for a handler without structured
// errors.
inline void setValidityHandlers(xmlParserCtxtPtr ctxt, xmlValidityErrorFunc error,
                                xmlValidityWarningFunc warning) {
    ctxt->vctxt.error = error;
    ctxt->vctxt.warning = warning;
}

// Whether the context validates, switched for a moment (an entity looked
// up without validation is not loaded out of place).
inline int validating(xmlParserCtxtPtr ctxt) {
    return ctxt->validate;
}
inline void setValidating(xmlParserCtxtPtr ctxt, int validate) {
    ctxt->validate = validate;
}

// Makes a context give up: no more events, no more expansion.
inline void halt(xmlParserCtxtPtr ctxt) {
    ctxt->disableSAX = 1;
    ctxt->wellFormed = 0;
}

// The number libxml2 gives (as its `id`) to the next input it makes for the
// context.
inline int nextInputId(const xmlParserCtxt& ctxt) {
    return ctxt.input_id;
}

// The entity at `index` of the context's input stack (0: the one the
// context began with).
inline xmlParserInputPtr inputAt(const xmlParserCtxt& ctxt, int index) {
    return ctxt.inputTab[index];
}

// Where the parse stands in the first input of the context: the offset of
// the bytes libxml2 still holds (`base`) and of its cursor, counted in the
// characters libxml2 reads (the entity's bytes when it needs no
// conversion, `unconverted`).
struct InputPosition {
    const xmlChar* base;
    std::size_t baseOffset;
    std::size_t offset;
    bool unconverted;
};
inline InputPosition firstInputPosition(const xmlParserCtxt& ctxt) {
    const xmlParserInputPtr in = ctxt.inputTab[0];
    const std::size_t baseOffset = static_cast<std::size_t>(in->consumed);
    return {in->base, baseOffset, baseOffset + static_cast<std::size_t>(in->cur - in->base),
            in->buf != nullptr && in->buf->encoder == nullptr};
}

// libxml2 takes a context whose `recovery` is set to carry on after a
// fatal error. A nesting error that is held back saves the two flags and
// gives them back at the next callback.
struct RecoveryFlags {
    int recovery = 0;
    int wellFormed = 1;
};
inline RecoveryFlags holdRecovery(xmlParserCtxtPtr ctxt) {
    const RecoveryFlags saved{ctxt->recovery, ctxt->wellFormed};
    ctxt->recovery = 1;
    return saved;
}
inline void giveBackRecovery(xmlParserCtxtPtr ctxt, const RecoveryFlags& saved,
                             bool wellFormedToo) {
    ctxt->recovery = saved.recovery;
    if (wellFormedToo) {
        ctxt->wellFormed = saved.wellFormed;
    }
}

// Whether libxml2 has still to check the document type's declarations as a
// whole, which it does at the end of the first start tag; and taking that
// check over, so that the driver runs it instead. The two marks of the
// validation context's finishDtd field are libxml2's internal values.
constexpr unsigned int kDeclarationCheckPending = 0xabcd1234;
constexpr unsigned int kDeclarationCheckDone = 0xabcd1235;
inline bool declarationCheckPending(const xmlParserCtxt& ctxt) {
    return ctxt.vctxt.finishDtd == kDeclarationCheckPending;
}
inline void takeOverDeclarationCheck(xmlParserCtxtPtr ctxt) {
    ctxt->vctxt.finishDtd = kDeclarationCheckDone;
}

// Takes back every option a context was given, and the mark of its
// declarations' check, so that a context kept from an earlier parse starts
// as a new one does: xmlCtxtUseOptions adds options to those set before,
// and xmlCtxtReset leaves both alone.
inline void clearOptions(xmlParserCtxtPtr ctxt) {
    ctxt->options = 0;
    ctxt->vctxt.finishDtd = kDeclarationCheckPending;
}

// Points an entity at another URI, which it takes.
inline void setEntityUri(xmlEntityPtr entity, xmlChar* uri) {
    xmlFree(const_cast<xmlChar*>(entity->URI));
    entity->URI = uri;
}

// Replaces an internal entity's replacement text, which it takes.
inline void setEntityContent(xmlEntityPtr entity, xmlChar* content, int length) {
    xmlFree(entity->content);
    entity->content = content;
    entity->length = length;
}

// Makes `child` the entity's only child, owned by it: libxml2 then takes
// the entity's content as built and does not parse it again.
inline void setEntityChild(xmlEntityPtr entity, xmlNodePtr child) {
    child->parent = reinterpret_cast<xmlNodePtr>(entity);
    entity->children = child;
    entity->last = child;
    entity->owner = 1;
}

// The content libxml2 keeps for an entity (the tree it built, or a marker
// child), taken away so that libxml2 parses the entity's text again at the
// reference it is reading, and given back afterwards. libxml2 parses the
// text again at every reference to a checked entity with no children.
inline void takeEntityChildren(xmlEntityPtr entity, xmlNodePtr& children, xmlNodePtr& last) {
    children = entity->children;
    last = entity->last;
    entity->children = nullptr;
    entity->last = nullptr;
}
// Content libxml2 built for the entity in the meantime (from an attribute
// value that names it, say) is freed: the kept content counts.
inline void giveBackEntityChildren(xmlEntityPtr entity, xmlNodePtr children, xmlNodePtr last) {
    if (entity->children != nullptr && entity->children != children) {
        xmlFreeNodeList(entity->children);
    }
    entity->children = children;
    entity->last = last;
}

// The namespace bindings in scope in the context, a stack of prefix and URI
// pairs (2 * count entries, the innermost binding of a prefix last; a null
// prefix is the default namespace). A context made for an entity's content
// starts with the bindings of the context that referenced it.
inline int namespaceBindingCount(const xmlParserCtxt& ctxt) {
    return ctxt.nsNr / 2;
}
inline const xmlChar* const* namespaceBindings(const xmlParserCtxt& ctxt) {
    return ctxt.nsTab;
}

// Gives a context made for an external entity's content, which libxml2
// starts with no bindings, those in scope in the context that referenced
// it. Once the entity is open, libxml2 gives the new context the
// referencing context's dictionary, in which the names of the bindings are
// (libxml2 compares them by address). False when out of memory.
inline bool inheritNamespaceBindings(xmlParserCtxtPtr to, const xmlParserCtxt& from) {
    const int entries = from.nsNr;
    if (entries <= 0 || to->nsTab != nullptr) {
        return true;
    }
    auto* table = static_cast<const xmlChar**>(
        xmlMalloc(static_cast<std::size_t>(entries) * sizeof(const xmlChar*)));
    if (table == nullptr) {
        return false;
    }
    std::memcpy(static_cast<void*>(table), static_cast<const void*>(from.nsTab),
                static_cast<std::size_t>(entries) * sizeof(const xmlChar*));
    to->nsTab = table;
    to->nsMax = entries;
    to->nsNr = entries;
    return true;
}

// A namespace that no element declares and that binds its prefix to no
// name, for a name whose prefix only has to be carried; freed with
// xmlFreeNs. Null when out of memory.
inline xmlNsPtr newUnboundNamespace(const xmlChar* prefix) {
    auto* ns = static_cast<xmlNsPtr>(xmlMalloc(sizeof(xmlNs)));
    if (ns == nullptr) {
        return nullptr;
    }
    std::memset(static_cast<void*>(ns), 0, sizeof(xmlNs));
    ns->type = XML_LOCAL_NAMESPACE;
    ns->href = xmlStrdup(reinterpret_cast<const xmlChar*>(""));
    ns->prefix = xmlStrdup(prefix);
    if (ns->href == nullptr || ns->prefix == nullptr) {
        xmlFreeNs(ns);
        return nullptr;
    }
    return ns;
}

// Fills `entity` as an empty entity of `type` whose content, `text`, is
// one empty text node, marked as already checked for expansion so that
// libxml2 neither parses nor counts it. `empty` is a one-character buffer
// that outlives both.
inline void makeEmptyEntity(xmlEntity& entity, xmlNode& text, xmlChar* empty, const xmlChar* name,
                            int type) {
    std::memset(&text, 0, sizeof text);
    text.type = XML_TEXT_NODE;
    text.name = xmlStringText;
    text.content = empty;
    std::memset(&entity, 0, sizeof entity);
    empty[0] = 0;
    entity.type = XML_ENTITY_DECL;
    entity.name = name;
    entity.etype = static_cast<xmlEntityType>(type);
    entity.content = empty;
    entity.orig = empty;
    entity.length = 0;
    entity.checked = 2;
    entity.children = &text;
    entity.last = &text;
    entity.owner = 0;
}

}  // namespace libxml_compat
}  // namespace brenic_internal
