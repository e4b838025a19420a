#include "platform/brenic/internal/LibxmlContextCache.hpp"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include "platform/brenic/internal/LibxmlCompat.hpp"

namespace brenic_internal {

namespace {

// The contexts a thread keeps between parses, one per kind of parse: with
// namespace processing and without. The two kinds leave a context's
// attribute tables in forms the other does not expect (libxml2's plain
// start tags grow the table of attribute values alone).
struct KeptContexts {
    xmlParserCtxtPtr contexts[2] = {nullptr, nullptr};
    ~KeptContexts() {
        for (xmlParserCtxtPtr context : contexts) {
            if (context != nullptr) {
                xmlFreeParserCtxt(context);
            }
        }
    }
};

thread_local KeptContexts t_kept;

}  // namespace

_xmlParserCtxt* LibxmlContextCache::take(bool namespaces) {
    xmlParserCtxtPtr& kept = t_kept.contexts[namespaces ? 1 : 0];
    xmlParserCtxtPtr context = kept;
    if (context == nullptr) {
        return xmlNewParserCtxt();
    }
    kept = nullptr;
    xmlCtxtReset(context);
    libxml_compat::clearOptions(context);
    return context;
}

void LibxmlContextCache::giveBack(_xmlParserCtxt* context, bool namespaces, bool reusable) {
    // The inputs libxml2 leaves open (the document's own, at least) read
    // through the parse's streams, and closing one calls back into the
    // parse's state: they are freed now, while that state lives, not when
    // the kept context is next reset.
    for (xmlParserInputPtr input = inputPop(context); input != nullptr; input = inputPop(context)) {
        xmlFreeInputStream(input);
    }
    if (context->myDoc != nullptr) {
        xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
    }
    // The catalogs a document names in an oasis-xml-catalog processing
    // instruction: the driver resolves entities itself and never uses them,
    // and xmlCtxtReset forgets them without freeing them.
    if (context->catalogs != nullptr) {
        xmlCatalogFreeLocal(context->catalogs);
        context->catalogs = nullptr;
    }
    xmlParserCtxtPtr& kept = t_kept.contexts[namespaces ? 1 : 0];
    if (reusable && kept == nullptr && context->dict != nullptr &&
        xmlDictSize(context->dict) <= kMaxNames &&
        libxml_compat::deepestStack(*context) <= kMaxDepth) {
        kept = context;
        return;
    }
    xmlFreeParserCtxt(context);
}

}  // namespace brenic_internal
