// bench_parse: our DOM parser against libxml2's own tree, on the same
// bytes, each side in a process of its own.
//
// Five document shapes are generated, each about 20 MB except the last:
// - record: many small elements with attributes, short texts, a comment per
//   record and an internal-subset entity referenced in every record;
// - prose: long mixed content, CDATA sections, character references;
// - nonascii: prose-like text and attribute values in Greek, Cyrillic,
//   accented Latin and CJK (two- and three-byte UTF-8, a few four-byte);
// - deep: elements nested 200 levels deep, each level with an attribute
//   and a short text, over and over;
// - small: one document of about 2 KB, parsed kSmallCount times, every copy
//   kept alive (the figures are for all copies together).
//
// For each shape and side:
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
//   document holds, allocator overhead included for both alike. It is
//   measured on the child's first parse, before any other. Our library
//   keeps the blocks of dead documents (up to 64 MiB) for the next ones:
//   those are free memory held by no document and are left out, as
//   mallinfo2 leaves libxml2's freed chunks out.
// - walk: a depth-first walk of the parsed tree, reading every node's name
//   and value (attributes included) through our handles, against the same
//   walk over libxml2's xmlNode and xmlAttr structures. An entity
//   reference counts as one node on both sides: libxml2 shares the
//   entity's content among its references rather than giving each its own
//   children, so neither walk goes below a reference. The walks sum the
//   first code unit of each name and value so that every string is read,
//   and the node counts of both sides are printed.
// - walk-cursor: the same walk made the cheapest way our library offers, one
//   DOM_NodeCursor and the borrowed getters (getNodeNameView, ...), which
//   make no handle and no string per node and so never touch the
//   document's reference count; against the same libxml2 walk, timed again.
//   Both of our walks must visit as many nodes as libxml2's, or the program
//   fails.
//
// Method (see bench/ForkedSide.hpp for why): every side of every shape runs
// in a child process forked from the same parent state, so each has a heap
// of its own that no other side has used; the child measures memory on its
// first parse, then times warm (one repetition thrown away) and keeps the
// quickest of kRepetitions. That makes one ratio per run; the program does
// --runs=N runs (default 5; --shape=NAME runs one shape alone), the two
// sides in alternating order, and prints the median of each ratio over the
// runs: "ratio time DOC X", "ratio memory DOC X", "ratio walk DOC X" and
// "ratio walk-cursor DOC X", ours divided by libxml2's.
//
// Then our parser alone on many threads: kThreadedDocs copies of a document
// of about a hundred bytes are parsed and dropped (each document destroyed
// as soon as it is built), split evenly over one thread and then over
// kThreadCount threads, each count in a forked child, the quickest of
// kRepetitions. "ratio small-docs-threads-8 - X" is documents per second on
// kThreadCount threads over documents per second on one: the speed-up, which
// any lock that every parse takes keeps near 1. (It cannot pass the number
// of idle cores of the machine it runs on.)

#include <malloc.h>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/ForkedSide.hpp"
#include "bench/support/GeneratedDocuments.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeCursor.hpp"
#include "platform/brenic/DocumentMemoryReserve.hpp"
#include "platform/brenic/MemBufInputSource.hpp"

namespace {

// How many copies of the small document are parsed and kept alive.
constexpr int kSmallCount = 10000;
// Repetitions per side in each run, after one that is thrown away.
constexpr int kRepetitions = 3;

struct Document {
    std::string name;
    std::u16string systemId;
    std::string bytes;
    int copies;  // documents parsed per repetition, all kept alive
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
    return info.uordblks + info.hblkhd - DocumentMemoryReserve::bytesHeld();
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

void visit(WalkSum& walk, DOMStringView name, DOMStringView value) {
    ++walk.nodes;
    if (name.length() > 0) {
        walk.sum += name.rawBuffer()[0];
    }
    if (value.length() > 0) {
        walk.sum += value.rawBuffer()[0];
    }
}

// The same walk with one cursor and the borrowed getters: no handle or
// string is made per node, so the document's reference count is never
// touched. An attribute whose value is made of several children has no
// borrowed value; its value is read as a string.
WalkSum walkOursCursor(const DOM_Document& document) {
    WalkSum walk;
    visit(walk, document.getNodeNameView(), document.getNodeValueView());
    DOM_NodeCursor cursor(document);
    DOM_NodeCursor attribute;
    if (!cursor.moveToFirstChild()) {
        return walk;
    }
    for (;;) {
        const DOM_Node& node = cursor.getNode();
        visit(walk, node.getNodeNameView(), node.getNodeValueView());
        if (node.getNodeType() == DOM_Node::ELEMENT_NODE) {
            attribute.moveTo(node);
            for (bool more = attribute.moveToFirstAttribute(); more;
                 more = attribute.moveToNextAttribute()) {
                const DOM_Node& a = attribute.getNode();
                const DOMStringView value = a.getNodeValueView();
                if (value.isNull()) {
                    visit(walk, a.getNodeName(), a.getNodeValue());
                } else {
                    visit(walk, a.getNodeNameView(), value);
                }
            }
            if (cursor.moveToFirstChild()) {
                continue;
            }
        }
        // Up until a node has a next sibling; the document ends the walk.
        while (!cursor.moveToNextSibling()) {
            cursor.moveToParentNode();
            if (cursor.getNode() == document) {
                return walk;
            }
        }
    }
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

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What one side's child reports for one shape.
enum Figure { kMemory, kParse, kWalk, kWalkCursor, kNodes, kCursorNodes, kFigureCount };

// One side: how it parses, walks and frees a document.
template <typename Tree>
struct Side {
    Tree (*parse)(const Document&);
    WalkSum (*walk)(const Tree&);
    // The cheapest walk the side offers (libxml2: the same one).
    WalkSum (*walkCursor)(const Tree&);
    void (*free)(Tree&);
    bool (*isNull)(const Tree&);
};

WalkSum walkOursTree(const DOM_Document& d) {
    return walkOurs(d);
}
WalkSum walkOursCursorTree(const DOM_Document& d) {
    return walkOursCursor(d);
}
void freeOurs(DOM_Document& d) {
    d = DOM_Document();
}
bool isNullOurs(const DOM_Document& d) {
    return d.isNull();
}
WalkSum walkLibxml2Tree(const xmlDocPtr& d) {
    return walkLibxml2(d);
}
void freeLibxml2(xmlDocPtr& d) {
    xmlFreeDoc(d);
    d = nullptr;
}
bool isNullLibxml2(const xmlDocPtr& d) {
    return d == nullptr;
}

// The child's work for one shape: memory on the first parse, then the
// quickest parse and the quickest walk of all copies.
template <typename Tree>
std::vector<double> measure(const Document& doc, const Side<Tree>& side, const char* sideName) {
    forkedside::keepHeapWarm();
    std::vector<double> figures(kFigureCount);
    std::vector<Tree> trees(static_cast<std::size_t>(doc.copies));
    auto parseAll = [&] {
        double seconds = 0.0;
        for (Tree& tree : trees) {
            const Clock::time_point start = Clock::now();
            tree = side.parse(doc);
            seconds += since(start);
            if (side.isNull(tree)) {
                std::fprintf(stderr, "bench_parse: %s gave no document for %s\n", sideName,
                             doc.name.c_str());
                std::exit(1);
            }
        }
        return seconds;
    };
    auto freeAll = [&] {
        for (Tree& tree : trees) {
            side.free(tree);
        }
    };

    const std::size_t before = heapInUse();
    parseAll();
    figures[kMemory] = static_cast<double>(heapInUse() - before) / doc.copies;
    freeAll();

    figures[kParse] = forkedside::quickest(kRepetitions, [&] {
        const double seconds = parseAll();
        freeAll();
        return seconds;
    });

    parseAll();
    // The quickest walk of all copies, and the nodes it visited.
    auto timeWalk = [&](WalkSum (*walkOne)(const Tree&), Figure time, Figure nodes) {
        WalkSum total;
        figures[time] = forkedside::quickest(kRepetitions, [&] {
            const Clock::time_point start = Clock::now();
            total = WalkSum();
            for (const Tree& tree : trees) {
                const WalkSum walk = walkOne(tree);
                total.nodes += walk.nodes;
                total.sum += walk.sum;
            }
            benchmark::DoNotOptimize(total);
            return since(start);
        });
        figures[nodes] = static_cast<double>(total.nodes);
    };
    timeWalk(side.walk, kWalk, kNodes);
    timeWalk(side.walkCursor, kWalkCursor, kCursorNodes);
    freeAll();
    return figures;
}

// Documents parsed and dropped per run of the threaded figure, and the
// threads they are split over.
constexpr int kThreadedDocs = 400000;
constexpr int kThreadCount = 8;

// Documents per second of our parser on `threads` threads, each parsing and
// dropping its share of kThreadedDocs copies of `bytes`: the quickest of
// kRepetitions, after one thrown away.
double smallDocsPerSecond(const std::string& bytes, int threads) {
    forkedside::keepHeapWarm();
    const Document doc{"tiny", u"tiny.xml", bytes, 1};
    const int share = kThreadedDocs / threads;
    bool failed = false;
    const double seconds = forkedside::quickest(kRepetitions, [&] {
        std::vector<std::thread> workers;
        std::vector<char> missing(static_cast<std::size_t>(threads), 0);
        const Clock::time_point start = Clock::now();
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                for (int i = 0; i < share; ++i) {
                    if (parseOurs(doc).isNull()) {
                        missing[static_cast<std::size_t>(t)] = 1;
                    }
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        const double elapsed = since(start);
        for (char m : missing) {
            failed = failed || m != 0;
        }
        return elapsed;
    });
    if (failed) {
        std::fprintf(stderr, "bench_parse: a threaded parse gave no document\n");
        std::exit(1);
    }
    return static_cast<double>(share) * threads / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string only;  // one shape alone, for profiling
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::atoi(argv[i] + 7);
        } else if (std::strncmp(argv[i], "--shape=", 8) == 0) {
            only = argv[i] + 8;
        } else {
            runs = 0;
        }
    }
    if (runs < 1) {
        std::fprintf(stderr,
                     "usage: bench_parse [--runs=N] [--shape=NAME]  (N >= 1, default 5; NAME "
                     "one of record, prose, nonascii, deep, small, threads)\n");
        return 2;
    }
    xmlInitParser();

    std::vector<Document> documents;
    documents.push_back({"record", u"record.xml", bench_support::makeRecordDocument(), 1});
    documents.push_back({"prose", u"prose.xml", bench_support::makeProseDocument(), 1});
    documents.push_back({"nonascii", u"nonascii.xml", bench_support::makeNonAsciiDocument(), 1});
    documents.push_back({"deep", u"deep.xml", bench_support::makeDeepDocument(), 1});
    documents.push_back({"small", u"small.xml", bench_support::makeSmallDocument(), kSmallCount});

    if (!only.empty()) {
        std::vector<Document> chosen;
        for (Document& doc : documents) {
            if (doc.name == only) {
                chosen.push_back(std::move(doc));
            }
        }
        if (chosen.empty() && only != "threads") {
            std::fprintf(stderr, "bench_parse: no shape named %s\n", only.c_str());
            return 2;
        }
        documents = std::move(chosen);
    }

    const Side<DOM_Document> ours{parseOurs, walkOursTree, walkOursCursorTree, freeOurs,
                                  isNullOurs};
    const Side<xmlDocPtr> theirs{parseLibxml2, walkLibxml2Tree, walkLibxml2Tree, freeLibxml2,
                                 isNullLibxml2};

    // Per shape and figure, one ratio per run.
    std::map<std::string, std::vector<double>> ratios[kFigureCount];
    for (int run = 0; run < runs; ++run) {
        for (const Document& doc : documents) {
            auto runOurs = [&] {
                return forkedside::run("bench_parse", [&] { return measure(doc, ours, "ours"); });
            };
            auto runTheirs = [&] {
                return forkedside::run("bench_parse",
                                       [&] { return measure(doc, theirs, "libxml2"); });
            };
            std::vector<double> a;
            std::vector<double> b;
            if (run % 2 == 0) {
                a = runOurs();
                b = runTheirs();
            } else {
                b = runTheirs();
                a = runOurs();
            }
            std::printf(
                "run %d %-8s %zu bytes x%d: parse ms ours %.2f libxml2 %.2f | walk ms ours %.2f "
                "libxml2 %.2f | cursor walk ms ours %.2f libxml2 %.2f | memory KB ours %.1f "
                "libxml2 %.1f | nodes ours %.0f libxml2 %.0f\n",
                run + 1, doc.name.c_str(), doc.bytes.size(), doc.copies, a[kParse] * 1e3,
                b[kParse] * 1e3, a[kWalk] * 1e3, b[kWalk] * 1e3, a[kWalkCursor] * 1e3,
                b[kWalkCursor] * 1e3, a[kMemory] / 1024.0, b[kMemory] / 1024.0, a[kNodes],
                b[kNodes]);
            // A walk that missed nodes would make its ratio a lie.
            if (a[kNodes] != b[kNodes] || a[kCursorNodes] != b[kNodes]) {
                std::fprintf(stderr,
                             "bench_parse: the walks of %s visit %.0f, %.0f and %.0f nodes\n",
                             doc.name.c_str(), a[kNodes], a[kCursorNodes], b[kNodes]);
                return 1;
            }
            for (int f : {kMemory, kParse, kWalk, kWalkCursor}) {
                ratios[f][doc.name].push_back(a[f] / b[f]);
            }
        }
    }

    std::printf("medians over %d runs, ours / libxml2:\n", runs);
    for (const Document& doc : documents) {
        const std::string& n = doc.name;
        std::printf("ratio time %s %.3f\n", n.c_str(), forkedside::median(ratios[kParse][n]));
        std::printf("ratio memory %s %.3f\n", n.c_str(), forkedside::median(ratios[kMemory][n]));
        std::printf("ratio walk %s %.3f\n", n.c_str(), forkedside::median(ratios[kWalk][n]));
        std::printf("ratio walk-cursor %s %.3f\n", n.c_str(),
                    forkedside::median(ratios[kWalkCursor][n]));
    }

    if (only.empty() || only == "threads") {
        const std::string tiny =
            "<?xml version=\"1.0\"?>\n<order id=\"7\"><item sku=\"A-1\" qty=\"2\">pen</item>"
            "<item sku=\"B-2\" qty=\"1\">ink</item></order>\n";
        std::vector<double> speedUps;
        for (int run = 0; run < runs; ++run) {
            const double one = forkedside::run(
                "bench_parse", [&] { return std::vector<double>{smallDocsPerSecond(tiny, 1)}; })[0];
            const double many = forkedside::run("bench_parse", [&] {
                return std::vector<double>{smallDocsPerSecond(tiny, kThreadCount)};
            })[0];
            std::printf("run %d small documents per second: 1 thread %.0f, %d threads %.0f\n",
                        run + 1, one, kThreadCount, many);
            speedUps.push_back(many / one);
        }
        std::printf("ratio small-docs-threads-%d - %.3f\n", kThreadCount,
                    forkedside::median(speedUps));
    }
    xmlCleanupParser();
    return 0;
}
