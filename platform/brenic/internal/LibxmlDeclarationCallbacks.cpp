// The callbacks for the document type declaration and entity look-up.

#include "platform/brenic/internal/LibxmlCallbacks.hpp"

#include <libxml/entities.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxml/valid.h>

#include <cstring>
#include <string>

#include "platform/brenic/internal/LibxmlCompat.hpp"
#include "platform/brenic/internal/LibxmlSupport.hpp"

namespace brenic_internal {

using namespace driver_support;

// Follows the document type declaration as libxml2 reads it, reports it to the sink, and answers
// libxml2's requests for entities. internalSubset opens the doctype and starts the capture of the
// subset's text; the declaration callbacks extend that capture before libxml2 records the
// declaration, and externalSubset finishes it and closes the doctype. Entity declarations are
// looked up before and after recording, which tells a first declaration from a repeated one.
// Entity look-ups charge the entity's length to an expansion limit, and halt the context when the
// charge is refused.
void LibxmlDriver::Callbacks::internalSubset(void* ctx, const xmlChar* name,
                                             const xmlChar* publicId, const xmlChar* systemId) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    // Done for other contexts too, since libxml2's later look-ups need the DTD it makes; the sink
    // hears only of the parse's own.
    xmlSAX2InternalSubset(ctx, name, publicId, systemId);
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    if (c != d->m_state.context) {
        return;
    }
    guarded(d, [&] {
        d->m_state.current = c;
        d->m_sink.startDoctype(range(name), range(publicId), range(systemId));
        d->m_state.doctypeOpen = true;
        const libxml_compat::InputPosition at = libxml_compat::firstInputPosition(*c);
        d->m_state.internalSubset.clear();
        // libxml2 calls here with its cursor on "[" when an internal subset follows, and past the
        // external identifier otherwise.
        d->m_state.capturing = *libxml_compat::inputAt(*c, 0)->cur == '[';
        d->m_state.hadInternalSubset = d->m_state.capturing;
        // In "<!DOCTYPE a [<!ENTITY b 'c'>]>" the bracket is at offset 12, so the capture starts
        // at 13, with the first declaration.
        d->m_state.captureNext = at.offset + 1;
        // Stays put while captureNext moves on: finishing the capture may take the whole subset
        // again from the document's bytes, and needs its start.
        d->m_state.captureStart = d->m_state.captureNext;
    });
}

void LibxmlDriver::Callbacks::externalSubset(void* ctx, const xmlChar* name,
                                             const xmlChar* publicId, const xmlChar* systemId) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    if (c == d->m_state.context) {
        // Finished before the external subset is loaded, while the text read so far still ends
        // just after the subset's closing bracket, where the capture is cut.
        d->captureInternalSubset(true);
    }
    xmlSAX2ExternalSubset(ctx, name, publicId, systemId);
    if (c == d->m_state.context) {
        // Closed only after the external subset has been read, so its declarations reach the sink
        // before the doctype's end.
        d->closeDoctype();
    }
}

// This and the next two go straight to libxml2's handlers: they change no driver state and answer
// even when the driver is no longer active.
int LibxmlDriver::Callbacks::isStandalone(void* ctx) {
    return xmlSAX2IsStandalone(ctx);
}

int LibxmlDriver::Callbacks::hasInternalSubset(void* ctx) {
    return xmlSAX2HasInternalSubset(ctx);
}

int LibxmlDriver::Callbacks::hasExternalSubset(void* ctx) {
    return xmlSAX2HasExternalSubset(ctx);
}

xmlParserInputPtr LibxmlDriver::Callbacks::resolveEntity(void* ctx, const xmlChar* publicId,
                                                         const xmlChar* systemId) {
    LibxmlDriver* d = of(ctx);
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    if (!d->active() || systemId == nullptr) {
        return nullptr;
    }
    const char* base = nullptr;
    if (c->input != nullptr) {
        base = c->input->filename;
    }
    // An input without a name, such as an internal entity's text, leaves the context's directory
    // as the base. With the base "dir/a.dtd", "b.ent" becomes "dir/b.ent".
    if (base == nullptr) {
        base = c->directory;
    }
    xmlChar* url = xmlBuildURI(systemId, xml(base));
    xmlParserInputPtr input = nullptr;
    guarded(d, [&] {
        // If no URI could be built, the identifier is tried as written. It is also passed
        // separately, beside the resolved one.
        input = d->openExternal(url != nullptr ? chars(url) : chars(systemId), chars(publicId),
                                chars(systemId), c, false);
    });
    // Remembers that some of the DTD was not read, whatever the reason no input was opened.
    if (input == nullptr && c == d->m_state.context) {
        d->m_state.dtdPartUnread = true;
    }
    xmlFree(url);
    return input;
}

xmlEntityPtr LibxmlDriver::Callbacks::getEntity(void* ctx, const xmlChar* name) {
    LibxmlDriver* d = of(ctx);
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    if (!d->active()) {
        // A null answer would make libxml2 report the entity as undeclared, so a stopped parse
        // gets the refused entity and its context is halted.
        halt(c);
        return d->refused(name, XML_INTERNAL_GENERAL_ENTITY);
    }
    d->m_state.current = c;
    // A depth equal to kMaxEntityDepth still passes. A cycle, a naming b and b naming a, ends
    // here.
    if (c->depth > kMaxEntityDepth) {
        d->reportFatal("Entity references nested deeper than " + std::to_string(kMaxEntityDepth) +
                       " levels at '" + chars(name) + "' (a reference cycle?)");
        d->stop();
        halt(c);
        return d->refused(name, XML_INTERNAL_GENERAL_ENTITY);
    }
    // libxml2 would load an external entity here when validating, and
    // hand its events to the application out of place; the reference
    // itself loads it in the right place.
    const int validate = libxml_compat::validating(c);
    libxml_compat::setValidating(c, 0);
    xmlEntityPtr entity = xmlSAX2GetEntity(ctx, name);
    // Put back before any of the returns below, or the rest of the parse would go on without
    // validation.
    libxml_compat::setValidating(c, validate);
    // An undeclared name is left for libxml2 to deal with, and the predefined ones, such as lt and
    // amp, are not charged.
    if (entity == nullptr || entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
        return entity;
    }
    // Charged at each look-up, not once per entity: three look-ups of a 10-byte entity cost three
    // times 10 plus kNodeExpansionCost. The fixed part makes even an empty entity count.
    if (!d->chargeExpansion(static_cast<std::size_t>(entity->length) + kNodeExpansionCost)) {
        halt(c);
        return d->refused(name, XML_INTERNAL_GENERAL_ENTITY);
    }
    // A context whose content starts with a reference asks before it
    // reports anything: this is where its own entity begins.
    guarded(d, [&] {
        d->rescopeEntity(c, entity);
        d->enter(c);
    });
    // Noted only for an entity that passed the checks above; undeclared, predefined and refused
    // names return earlier and leave the former pair in place.
    d->m_state.pendingContext = c;
    d->m_state.pendingEntity = entity;
    return entity;
}

xmlEntityPtr LibxmlDriver::Callbacks::getParameterEntity(void* ctx, const xmlChar* name) {
    LibxmlDriver* d = of(ctx);
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    if (!d->active()) {
        halt(c);
        return d->refused(name, XML_INTERNAL_PARAMETER_ENTITY);
    }
    xmlEntityPtr entity = xmlSAX2GetParameterEntity(ctx, name);
    if (entity != nullptr &&
        !d->chargeExpansion(static_cast<std::size_t>(entity->length) + kNodeExpansionCost)) {
        halt(c);
        return d->refused(name, XML_INTERNAL_PARAMETER_ENTITY);
    }
    if (entity != nullptr && c == d->m_state.context &&
        d->m_settings.effectiveExternalLoading() == ExternalLoading::DtdAndParameterEntities) {
        // Starts out as the refused entity, so that if the check throws before it gives an answer,
        // libxml2 does not get the unchecked one.
        xmlEntityPtr checked = d->refused(name, XML_INTERNAL_PARAMETER_ENTITY);
        guarded(d, [&] { checked = d->checkParameterReference(c, entity); });
        return checked;
    }
    return entity;
}

void LibxmlDriver::Callbacks::entityDecl(void* ctx, const xmlChar* name, int type,
                                         const xmlChar* publicId, const xmlChar* systemId,
                                         xmlChar* content) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    d->captureInternalSubset(false);
    // Parameter and general entities have separate names: %a; and &a; may both be declared, so the
    // look-up must use the table that fits the type.
    const bool general = type == XML_INTERNAL_GENERAL_ENTITY ||
                         type == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
                         type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY;
    auto lookUp = [&]() -> xmlEntityPtr {
        if (c->myDoc == nullptr) {
            return nullptr;
        }
        return general ? xmlGetDocEntity(c->myDoc, name) : xmlGetParameterEntity(c->myDoc, name);
    };
    // libxml2 keeps the first declaration of a name. The first time the look-up goes from null to
    // an entity; a repeat finds the same entity before and after, and is not treated as new.
    xmlEntityPtr before = lookUp();
    xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
    xmlEntityPtr entity = lookUp();
    if (entity != before) {
        // Must come before the entity's URI is used below, as both builtSystemIds and
        // literalSystemIds are keyed by the resolved form.
        rebase(c, entity, systemId);
        if (entity != nullptr && entity->URI != nullptr && c->inputNr > 1 && c->input != nullptr &&
            c->input->filename == nullptr) {
            // Declared in the text of an internal entity: its system
            // identifier may be built from entity text, so no message
            // quotes it.
            guarded(d, [&] { d->m_state.builtSystemIds.insert(chars(entity->URI)); });
        }
    }
    // Parameter entities are resolved by now but are not reported to the sink.
    if (!general || c->myDoc == nullptr) {
        return;
    }
    if (entity == nullptr || entity == before || entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
        return;  // a repeated declaration: the first one binds
    }
    // Done before the event is built, since the event takes its value from the entity's content,
    // marks included.
    if (entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
        markCarriageReturns(entity);
    }
    guarded(d, [&] {
        // Maps the resolved identifier back to the one written in the declaration. If two entities
        // resolve to the same URI, the later spelling replaces the earlier.
        if (entity->URI != nullptr && systemId != nullptr) {
            d->m_state.literalSystemIds[chars(entity->URI)] = chars(systemId);
        }
        EntityDeclEvent event;
        event.name = range(entity->name);
        event.publicId = range(entity->ExternalID);
        event.systemId = range(entity->SystemID);
        // An external entity's value stays unset. An internal one always gets a pointer that is
        // not null, so an empty value differs from no value.
        if (entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
            event.value = Utf8(chars(entity->content), static_cast<std::size_t>(entity->length));
            if (event.value.data == nullptr) {
                event.value = Utf8("", 0);
            }
        }
        d->m_state.current = c;
        d->m_sink.entityDecl(event);
    });
}

// Points a newly declared external entity at its system id resolved
// against the entity whose text holds the declaration: the innermost
// input with a name of its own (an internal parameter entity has none;
// its text stands where it is expanded). libxml2 uses the current input
// only, and falls back on the working directory inside an internal
// parameter entity.
void LibxmlDriver::Callbacks::rebase(xmlParserCtxtPtr c, xmlEntityPtr entity,
                                     const xmlChar* systemId) {
    if (entity == nullptr || systemId == nullptr) {
        return;
    }
    const char* base = nullptr;
    // Searches from the innermost input outwards. With inputs "doc.xml", "sub/e.ent" and an
    // unnamed one on top, "x.ent" resolves against "sub/e.ent" to "sub/x.ent".
    for (int i = c->inputNr - 1; i >= 0 && base == nullptr; --i) {
        base = libxml_compat::inputAt(*c, i)->filename;
    }
    if (base == nullptr) {
        base = c->directory;
    }
    xmlChar* uri = xmlBuildURI(systemId, xml(base));
    // On failure the entity keeps the URI libxml2 gave it.
    if (uri == nullptr) {
        return;
    }
    // The entity owns the string from here on, so it is not freed in this method.
    libxml_compat::setEntityUri(entity, uri);
}

// A carriage return in an internal entity's replacement text can only
// come from a character reference in its value (line ends of the value
// itself are normalised before). libxml2 reads the replacement text
// again when the entity is referenced, and turns that carriage return
// into a line feed like any line end; written as a character reference
// it stays what it is. The reference is written in a form of its own,
// so that attribute values (expandText) still take it as the white
// space of replacement text.
void LibxmlDriver::Callbacks::markCarriageReturns(xmlEntityPtr entity) {
    if (entity->content == nullptr ||
        std::memchr(entity->content, '\r', static_cast<std::size_t>(entity->length)) == nullptr) {
        return;
    }
    std::string marked;
    // Goes by length rather than to a terminator. "a", carriage return, "b" becomes "a", the mark,
    // "b", so the length changes and has to be set along with the content.
    for (int i = 0; i < entity->length; ++i) {
        if (entity->content[i] == '\r') {
            marked += kCarriageReturnMark;
        } else {
            marked += static_cast<char>(entity->content[i]);
        }
    }
    // Copied with libxml2's allocator, since the text becomes part of an entity that libxml2
    // frees. If memory runs out, the old content stays.
    xmlChar* content = xmlStrndup(xml(marked.c_str()), static_cast<int>(marked.size()));
    if (content == nullptr) {
        return;
    }
    libxml_compat::setEntityContent(entity, content, static_cast<int>(marked.size()));
}

void LibxmlDriver::Callbacks::unparsedEntityDecl(void* ctx, const xmlChar* name,
                                                 const xmlChar* publicId, const xmlChar* systemId,
                                                 const xmlChar* notationName) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    d->captureInternalSubset(false);
    xmlEntityPtr before = xmlGetDocEntity(c->myDoc, name);
    xmlSAX2UnparsedEntityDecl(ctx, name, publicId, systemId, notationName);
    xmlEntityPtr entity = xmlGetDocEntity(c->myDoc, name);
    // The same test as in entityDecl: an unchanged look-up means an earlier declaration binds.
    if (entity == nullptr || entity == before) {
        return;
    }
    rebase(c, entity, systemId);
    guarded(d, [&] {
        EntityDeclEvent event;
        event.name = range(entity->name);
        event.publicId = range(entity->ExternalID);
        event.systemId = range(entity->SystemID);
        // Set only for unparsed entities; entityDecl leaves it empty. The system identifier above
        // is the one as written, while rebase changes just the URI.
        event.notation = range(notationName);
        d->m_state.current = c;
        d->m_sink.entityDecl(event);
    });
}

void LibxmlDriver::Callbacks::notationDecl(void* ctx, const xmlChar* name, const xmlChar* publicId,
                                           const xmlChar* systemId) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    d->captureInternalSubset(false);
    // Asked before libxml2 records the notation, because afterwards the name would be found even
    // when new. One the internal subset already holds is not reported again.
    const bool known = c->myDoc != nullptr && c->myDoc->intSubset != nullptr &&
                       xmlGetDtdNotationDesc(c->myDoc->intSubset, name) != nullptr;
    xmlSAX2NotationDecl(ctx, name, publicId, systemId);
    if (known) {
        return;
    }
    guarded(d, [&] {
        d->m_state.current = c;
        d->m_sink.notationDecl(range(name), range(publicId), range(systemId));
    });
}

void LibxmlDriver::Callbacks::attributeDecl(void* ctx, const xmlChar* elem, const xmlChar* fullname,
                                            int type, int def, const xmlChar* defaultValue,
                                            xmlEnumerationPtr tree) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        // The callback owns the enumeration, and on this path no handler takes it over.
        xmlFreeEnumeration(tree);
        return;
    }
    d->captureInternalSubset(false);
    d->m_state.hasAttributeDecls = true;
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    // Whether this is the first declaration of the attribute: libxml2
    // keeps only that one.
    bool first = true;
    // Only a declaration with a default value can be reported, so without one the search is
    // skipped and first does not matter.
    if (defaultValue != nullptr && c->myDoc != nullptr) {
        int prefixLength = 0;
        // Gives null when there is no prefix. "xml:lang" gives "lang" and a prefix length of 3,
        // hence the prefix "xml".
        const xmlChar* local = xmlSplitQName3(fullname, &prefixLength);
        const std::string prefix =
            local != nullptr ? std::string(chars(fullname), static_cast<std::size_t>(prefixLength))
                             : std::string();
        xmlDtdPtr subsets[2] = {c->myDoc->intSubset, c->myDoc->extSubset};
        // Both subsets count: the internal one is read first, so its declaration binds over one in
        // the external subset.
        for (xmlDtdPtr dtd : subsets) {
            if (dtd != nullptr &&
                xmlGetDtdQAttrDesc(dtd, elem, local != nullptr ? local : fullname,
                                   local != nullptr ? xml(prefix.c_str()) : nullptr) != nullptr) {
                first = false;
            }
        }
    }
    std::string value;
    // #IMPLIED and #REQUIRED supply no value, which leaves plain and #FIXED defaults.
    const bool reported = first && defaultValue != nullptr && def != XML_ATTRIBUTE_IMPLIED &&
                          def != XML_ATTRIBUTE_REQUIRED;
    if (reported) {
        const Utf8 raw = range(defaultValue);
        // Only the sink gets this decoded value; libxml2 is given the default as it came.
        d->decodeAttribute(raw.data, raw.size, typeOf(type), value);
    }
    if (d->m_settings.validate) {
        // Declared in an external entity: the subset, or text read from
        // a file, an internal parameter entity's included.
        unsigned char where = c->inSubset == 2 ? kInExternalSubset : kInDocumentEntity;
        // Input 0 is the document itself, so the search starts at 1. The document with only
        // unnamed inputs above it stays the document entity; one named input anywhere above it
        // makes it a parameter entity.
        for (int i = 1; i < c->inputNr && where == kInDocumentEntity; ++i) {
            if (libxml_compat::inputAt(*c, i)->filename != nullptr) {
                where = kInParameterEntity;
            }
        }
        std::string key = chars(elem);
        // The separator cannot occur in an XML name, so "ab" with "c" and "a" with "bc" get
        // different keys.
        key += '\x01';
        key += chars(fullname);
        // emplace leaves an existing entry alone, so the place of the first declaration is kept,
        // as that is the one that binds.
        d->m_state.attributeDeclaredOutside.emplace(std::move(key), where);
    }
    // libxml2's handler splits the name at its colon, so without namespace processing the driver
    // declares "a:b" as one name itself.
    if (d->m_settings.namespaces) {
        xmlSAX2AttributeDecl(ctx, elem, fullname, type, def, defaultValue, tree);
    } else {
        guarded(d, [&] {
            d->declareWholeNameAttribute(c, elem, fullname, type, def, defaultValue, tree);
        });
    }
    // Sent after the attribute has been declared to libxml2.
    if (reported) {
        guarded(d, [&] {
            d->m_sink.attributeDefault(range(elem), range(fullname),
                                       Utf8(value.data(), value.size()), typeOf(type));
        });
    }
}

void LibxmlDriver::Callbacks::elementDecl(void* ctx, const xmlChar* name, int type,
                                          xmlElementContentPtr content) {
    LibxmlDriver* d = of(ctx);
    if (!d->active()) {
        return;
    }
    d->captureInternalSubset(false);
    // Notes that the document has element declarations. The content model goes to libxml2 only;
    // the sink gets no event for it.
    d->m_state.hasElementDecls = true;
    xmlSAX2ElementDecl(ctx, name, type, content);
}

}  // namespace brenic_internal
