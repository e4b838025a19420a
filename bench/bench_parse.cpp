// bench_parse: our DOM parser against libxml2's own tree, on the same
// bytes, in the same run.
//
// Two documents of about 20 MB are generated: a record-like one (many small
// elements with attributes, short texts, a comment per record and an
// internal-subset entity referenced in every record) and a prose-like one
// (long mixed content, CDATA sections, character references). For each:
//
// - time: DOMParser::parse of a MemBufInputSource that borrows the bytes,
//   against xmlReadMemory building libxml2's tree (options 0: entity
//   references kept, no DTD loading, namespaces processed, as with our
//   parser's settings here). Tearing the document down is not timed on
//   either side.
// - memory: the heap that the parsed document holds once the parser is
//   gone. Both sides allocate from the C library's allocator (libxml2's
//   default xmlMalloc is malloc; our library takes its node blocks from
//   aligned_alloc and its other memory from operator new, both served by
//   malloc), so the bytes in use that mallinfo2() reports (arena chunks
//   plus mmap'ed chunks) are read before the parse and again after it,
//   with only the document left alive; the difference is what the
//   document holds, allocator overhead included for both alike. Our
//   library keeps the blocks of dead documents (up to 64 MiB) for the next
//   ones, as the C library keeps libxml2's freed nodes in its free lists:
//   those blocks are free memory held by no document, so they are taken
//   out of the figure, as mallinfo2 leaves free chunks out of libxml2's.
// - walk: a depth-first walk of the parsed tree, reading every node's name
//   and value (attributes included) through our handles, against the same
//   walk over libxml2's xmlNode and xmlAttr structures. An entity
//   reference counts as one node on both sides: libxml2 shares the
//   entity's content among its references rather than giving each its own
//   children, so neither walk goes below a reference. The walks sum the
//   first code unit of each name and value so that every string is read,
//   and they print how many nodes each side visited.
//
// Times are the quickest of three repetitions on each side. At the end it
// prints, per document, "ratio time DOC X", "ratio memory DOC X" and "ratio
// walk DOC X", ours divided by libxml2's.

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/GeneratedDocuments.hpp"
#include "bench/support/RecordingReporter.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

namespace {

using bench_support::makeProseDocument;
using bench_support::makeRecordDocument;
using bench_support::RecordingReporter;

struct Document {
    std::string name;
    std::u16string systemId;
    std::string bytes;
};

DOM_Document parseOurs(const Document& doc) {
    MemBufInputSource source(reinterpret_cast<const unsigned char*>(doc.bytes.data()),
                             doc.bytes.size(), doc.systemId.c_str());
    DOMParser parser;
    parser.setDoNamespaces(true);
    parser.parse(source, false);
    return parser.getDocument();
}

xmlDocPtr parseLibxml2(const Document& doc) {
    return xmlReadMemory(doc.bytes.data(), static_cast<int>(doc.bytes.size()), doc.name.c_str(),
                         nullptr, 0);
}

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd - DocumentBuilder::reservedBytes();
}

struct WalkSum {
    std::size_t nodes = 0;
    std::size_t sum = 0;
};

void visit(WalkSum& walk, const DOMString& name, const DOMString& value) {
    ++walk.nodes;
    if (name.length() > 0) {
        walk.sum += name.rawBuffer()[0];
    }
    if (value.length() > 0) {
        walk.sum += value.rawBuffer()[0];
    }
}

void visit(WalkSum& walk, const xmlChar* name, const xmlChar* value) {
    ++walk.nodes;
    if (name != nullptr) {
        walk.sum += name[0];
    }
    if (value != nullptr) {
        walk.sum += value[0];
    }
}

WalkSum walkOurs(const DOM_Document& document) {
    WalkSum walk;
    visit(walk, document.getNodeName(), document.getNodeValue());
    DOM_Node node = document.getFirstChild();
    while (!node.isNull()) {
        visit(walk, node.getNodeName(), node.getNodeValue());
        const short type = node.getNodeType();
        DOM_Node next;
        if (type == DOM_Node::ELEMENT_NODE) {
            const DOM_NamedNodeMap attributes = node.getAttributes();
            const unsigned int count = attributes.getLength();
            for (unsigned int i = 0; i < count; ++i) {
                const DOM_Node attribute = attributes.item(i);
                visit(walk, attribute.getNodeName(), attribute.getNodeValue());
            }
            next = node.getFirstChild();
        }
        // Up until a node has a next sibling; the document ends the walk.
        while (next.isNull() && !node.isNull()) {
            next = node.getNextSibling();
            if (next.isNull()) {
                node = node.getParentNode();
                if (node == document) {
                    node = DOM_Node();
                }
            }
        }
        node = std::move(next);
    }
    return walk;
}

WalkSum walkLibxml2(xmlDocPtr document) {
    WalkSum walk;
    const xmlNode* const root = reinterpret_cast<const xmlNode*>(document);
    visit(walk, root->name, root->content);
    const xmlNode* node = root->children;
    while (node != nullptr) {
        visit(walk, node->name, node->content);
        const xmlNode* next = nullptr;
        if (node->type == XML_ELEMENT_NODE) {
            for (const xmlAttr* attribute = node->properties; attribute != nullptr;
                 attribute = attribute->next) {
                visit(walk, attribute->name,
                      attribute->children != nullptr ? attribute->children->content : nullptr);
            }
            next = node->children;
        }
        while (next == nullptr && node != nullptr) {
            next = node->next;
            if (next == nullptr) {
                node = node->parent;
                if (node == root) {
                    node = nullptr;
                }
            }
        }
        node = next;
    }
    return walk;
}

double ratio(double ours, double theirs) {
    return ours / theirs;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    xmlInitParser();

    std::vector<Document> documents;
    documents.push_back({"record", u"record.xml", makeRecordDocument()});
    documents.push_back({"prose", u"prose.xml", makeProseDocument()});

    // Memory first, on a quiet heap, with one document alive at a time.
    std::map<std::string, std::pair<double, double>> memory;
    for (const Document& doc : documents) {
        std::size_t before = heapInUse();
        DOM_Document ours = parseOurs(doc);
        const double oursBytes = static_cast<double>(heapInUse() - before);
        if (ours.isNull()) {
            std::fprintf(stderr, "bench_parse: our parser gave no document for %s\n",
                         doc.name.c_str());
            return 1;
        }
        ours = DOM_Document();
        before = heapInUse();
        xmlDocPtr theirs = parseLibxml2(doc);
        const double theirBytes = static_cast<double>(heapInUse() - before);
        if (theirs == nullptr) {
            std::fprintf(stderr, "bench_parse: libxml2 gave no document for %s\n",
                         doc.name.c_str());
            return 1;
        }
        xmlFreeDoc(theirs);
        memory[doc.name] = {oursBytes, theirBytes};
    }

    // The walks work on one tree of each side per document, parsed once.
    std::vector<DOM_Document> oursTrees;
    std::vector<xmlDocPtr> libxml2Trees;
    for (const Document& doc : documents) {
        oursTrees.push_back(parseOurs(doc));
        libxml2Trees.push_back(parseLibxml2(doc));
        const WalkSum a = walkOurs(oursTrees.back());
        const WalkSum b = walkLibxml2(libxml2Trees.back());
        std::printf("%s: %zu bytes, nodes walked: ours %zu, libxml2 %zu\n", doc.name.c_str(),
                    doc.bytes.size(), a.nodes, b.nodes);
    }

    for (std::size_t i = 0; i < documents.size(); ++i) {
        const Document* doc = &documents[i];
        benchmark::RegisterBenchmark(("parse/" + doc->name + "/ours").c_str(),
                                     [doc](benchmark::State& state) {
                                         for (auto _ : state) {
                                             DOM_Document d = parseOurs(*doc);
                                             benchmark::DoNotOptimize(d);
                                             state.PauseTiming();
                                             d = DOM_Document();
                                             state.ResumeTiming();
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->Repetitions(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("parse/" + doc->name + "/libxml2").c_str(),
                                     [doc](benchmark::State& state) {
                                         for (auto _ : state) {
                                             xmlDocPtr d = parseLibxml2(*doc);
                                             benchmark::DoNotOptimize(d);
                                             state.PauseTiming();
                                             xmlFreeDoc(d);
                                             state.ResumeTiming();
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->Repetitions(3)
            ->UseRealTime();
        const DOM_Document* ours = &oursTrees[i];
        benchmark::RegisterBenchmark(("walk/" + doc->name + "/ours").c_str(),
                                     [ours](benchmark::State& state) {
                                         for (auto _ : state) {
                                             WalkSum w = walkOurs(*ours);
                                             benchmark::DoNotOptimize(w);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(3)
            ->UseRealTime();
        xmlDocPtr theirs = libxml2Trees[i];
        benchmark::RegisterBenchmark(("walk/" + doc->name + "/libxml2").c_str(),
                                     [theirs](benchmark::State& state) {
                                         for (auto _ : state) {
                                             WalkSum w = walkLibxml2(theirs);
                                             benchmark::DoNotOptimize(w);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(3)
            ->UseRealTime();
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (const Document& doc : documents) {
        const auto& mem = memory[doc.name];
        std::printf("memory %s: ours %.1f MB, libxml2 %.1f MB\n", doc.name.c_str(),
                    mem.first / 1048576.0, mem.second / 1048576.0);
    }
    for (const Document& doc : documents) {
        const std::string& n = doc.name;
        std::printf("ratio time %s %.3f\n", n.c_str(),
                    ratio(reporter.seconds("parse/" + n + "/ours"),
                          reporter.seconds("parse/" + n + "/libxml2")));
        std::printf("ratio memory %s %.3f\n", n.c_str(), ratio(memory[n].first, memory[n].second));
        std::printf("ratio walk %s %.3f\n", n.c_str(),
                    ratio(reporter.seconds("walk/" + n + "/ours"),
                          reporter.seconds("walk/" + n + "/libxml2")));
    }

    for (xmlDocPtr d : libxml2Trees) {
        xmlFreeDoc(d);
    }
    oursTrees.clear();
    xmlCleanupParser();
    benchmark::Shutdown();
    return 0;
}
