// bench_bridge: the document bridge against libxml2's own tree, on three of
// the generated documents of bench_parse (bench/support/GeneratedDocuments:
// record, prose and deep, about 20 MB each).
//
// Figures, each printed as "ratio NAME DOC X" at the end (ours over the
// peer, the median over the runs):
//
// - parse+build: DOMParser::parse plus a build-mode document bridge
//   (BrenicDocumentBridge with the build flag), against xmlReadMemory
//   building libxml2's tree (options 0, as in bench_parse). Each side's
//   first and only parse in a process of its own, on the C library's heap
//   as the program starts with it: what a user who parses one document
//   pays, first-touch page faults included. Teardown is not timed.
// - parse+build-warm: the same, on a heap kept warm (no trimming, no mmap
//   for large blocks) and the quickest of several repetitions after one
//   thrown away: what a long-running program that parses document after
//   document pays.
// - parse+build-memory: the heap that the Brenic document and its bridge
//   hold once the parser is gone, against what libxml2's tree holds: the
//   bytes in use that mallinfo2() reports (arena chunks plus mmap'ed chunks)
//   before and after, with only the document left alive, less the free
//   blocks that the Brenic library keeps from dead documents. The string
//   pool is empty right after the build (strings are pooled as they are
//   asked for); the memory after the walks that read every string is
//   printed beside it.
// - bridge-bytes-per-node (not a ratio: bytes): the heap in use after the
//   bridge is built less the heap in use before, in the same process right
//   after the parse, divided by the number of Brenic nodes the build walk
//   bridges (every node on the child links, below entity references too,
//   every attribute and its children, and the document type's entities with
//   their subtrees and its notations).
// - walk-links: a depth-first walk of a built document through the node
//   interface (getFirstChild, getNextSibling, getParentNode to climb, and
//   each element's getAttributes with its items), reading each node's type,
//   against the same walk over libxml2's xmlNode and xmlAttr links. As in
//   bench_parse, an entity reference counts as one node on both sides and
//   neither walk goes below it. Walked once untimed, then the quickest of
//   several walks.
// - walk-strings: the same walks reading every node's name and value
//   (attributes included) and summing their first code units, against
//   libxml2's name and content; the first walk, which pools every string,
//   is untimed (its time is printed beside).
// - order-mapping: BrenicDOMSupport::isNodeAfter on a mapping-mode document
//   over the same on a built one, per compare, on the same sample of pairs
//   of nodes the walk visits, each mode in a process of its own. The first
//   compare of each mode is timed alone and printed (it may make what later
//   compares use), then the pairs are compared over and over (a pass or
//   more, or what fits in a few seconds when a compare is slow). The two
//   modes must give the same answers on the pairs both compared, or the
//   program fails.
// - mapping-first: making a mapping-mode bridge over a parsed Brenic
//   document and walking it once (the walk makes every bridge), against
//   making a build-mode bridge and walking it once; each in a process of its
//   own, right after the parse.
// - threads-8: the speed-up of eight threads walking one thread-safe
//   document with strings at once over one thread walking it alone: eight
//   walks' worth of work per wall time of the eight, over one walk per wall
//   time of one. The document is walked once before, so that every string
//   is pooled. The number of cores is printed; the figure means little
//   below eight.
// - result-tree (document "-"): a tree of n elements, each with one text
//   child, built through the document's factories and appendChild (a
//   hundred elements to a group, the groups under one root) in a new
//   document bridge over an empty Brenic document: time per element at
//   n = 200,000 over time per element at n = 20,000, each a first build in
//   a process of its own. 1 is linear.
// A bridge of the document <r/> alone is also measured, in bytes.
//
// Method (see bench/ForkedSide.hpp): every side of every figure runs in a
// child process forked from the same parent state, so no side runs on
// memory another has used or freed; only the warm figure changes the C
// library's heap settings, in its own children. One run gives one ratio of
// each kind; the program makes --runs=N runs (default 5; --doc=NAME runs
// one document alone), the two sides of each pair in alternating order,
// and prints the median of each ratio over the runs.

#include <malloc.h>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/ForkedSide.hpp"
#include "bench/support/GeneratedDocuments.hpp"
#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinText.hpp"
#include "liaison/BrenicDOMSupport.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DocumentMemoryReserve.hpp"
#include "platform/brenic/MemBufInputSource.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Repetitions of the warm parse and of the walks in each child, after one
// that is thrown away.
constexpr int kRepetitions = 3;
constexpr int kReaders = 8;
// Pairs of nodes that the order compares draw, and how long they run: at
// least one pass and kOrderSeconds, but never past kOrderCap seconds (a
// compare that scans siblings can take milliseconds).
constexpr std::size_t kPairs = 1000;
constexpr double kOrderSeconds = 0.2;
constexpr double kOrderCap = 3.0;
// The answers of the first compares, packed in the mantissa of a double.
constexpr int kAnswerBits = 48;

// Eight reader threads that start a walk together; run() returns the wall
// time from the start until the last of them has finished.
class ReaderPool {
public:
    explicit ReaderPool(int readers) {
        for (int i = 0; i < readers; ++i) {
            m_threads.emplace_back([this, i] { loop(i); });
        }
    }
    ~ReaderPool() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) {
            t.join();
        }
    }
    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    // Runs `walk` on the first `count` readers at once.
    double run(int count, const std::function<void()>& walk) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_walk = &walk;
        m_active = count;
        m_running = count;
        ++m_round;
        const Clock::time_point start = Clock::now();
        m_wake.notify_all();
        m_done.wait(lock, [this] { return m_running == 0; });
        return since(start);
    }

private:
    void loop(int index) {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || m_round != seen; });
            if (m_stop) {
                return;
            }
            seen = m_round;
            if (index >= m_active) {
                continue;
            }
            const std::function<void()>* walk = m_walk;
            lock.unlock();
            (*walk)();
            lock.lock();
            if (--m_running == 0) {
                m_done.notify_all();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void()>* m_walk = nullptr;
    std::uint64_t m_round = 0;
    int m_active = 0;
    int m_running = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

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
    DOM_Document document = parser.getDocument();
    if (document.isNull()) {
        std::fprintf(stderr, "bench_bridge: %s did not parse\n", doc.name.c_str());
        std::exit(1);
    }
    return document;
}

xmlDocPtr parseLibxml2(const Document& doc) {
    xmlDocPtr tree = xmlReadMemory(doc.bytes.data(), static_cast<int>(doc.bytes.size()),
                                   doc.name.c_str(), nullptr, 0);
    if (tree == nullptr) {
        std::fprintf(stderr, "bench_bridge: libxml2 did not parse %s\n", doc.name.c_str());
        std::exit(1);
    }
    return tree;
}

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd - DocumentMemoryReserve::bytesHeld();
}

// Every Brenic node a build bridges: the tree below the document (below
// entity references too), each element's attributes with their children,
// and the document type's entities with their subtrees and its notations.
std::size_t countBrenicNodes(const DOM_Document& document) {
    std::size_t count = 0;
    std::vector<DOM_Node> pending;
    for (DOM_Node c = document.getFirstChild(); !c.isNull(); c = c.getNextSibling()) {
        pending.push_back(c);
    }
    while (!pending.empty()) {
        const DOM_Node node = pending.back();
        pending.pop_back();
        ++count;
        for (DOM_Node c = node.getFirstChild(); !c.isNull(); c = c.getNextSibling()) {
            pending.push_back(c);
        }
        const short type = node.getNodeType();
        if (type == DOM_Node::ELEMENT_NODE) {
            const DOM_NamedNodeMap attributes = node.getAttributes();
            for (unsigned int i = 0; i < attributes.getLength(); ++i) {
                pending.push_back(attributes.item(i));
            }
        } else if (type == DOM_Node::DOCUMENT_TYPE_NODE) {
            const DOM_DocumentType doctype(node);
            const DOM_NamedNodeMap entities = doctype.getEntities();
            for (unsigned int i = 0; i < entities.getLength(); ++i) {
                pending.push_back(entities.item(i));
            }
            count += doctype.getNotations().getLength();
        }
    }
    return count;
}

struct WalkSum {
    std::size_t nodes = 0;
    std::size_t sum = 0;
};

// --- walks through the node interface

inline void visitLinks(WalkSum& walk, const OvrinNode& node) {
    ++walk.nodes;
    walk.sum += static_cast<std::size_t>(node.getNodeType());
}

inline void visitStrings(WalkSum& walk, const OvrinNode& node) {
    ++walk.nodes;
    const OvrinDOMString& name = node.getNodeName();
    const OvrinDOMString& value = node.getNodeValue();
    if (name.length() > 0) {
        walk.sum += name[0];
    }
    if (value.length() > 0) {
        walk.sum += value[0];
    }
}

// Every node the walks visit, in their order.
std::vector<const OvrinNode*>* g_visited = nullptr;

inline void visitCollect(WalkSum& walk, const OvrinNode& node) {
    ++walk.nodes;
    g_visited->push_back(&node);
}

template <void (*Visit)(WalkSum&, const OvrinNode&)>
WalkSum walkBridge(const OvrinDocument& document) {
    WalkSum walk;
    Visit(walk, document);
    const OvrinNode* node = document.getFirstChild();
    while (node != nullptr) {
        Visit(walk, *node);
        const OvrinNode* next = nullptr;
        if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
            const OvrinNamedNodeMap* attributes = node->getAttributes();
            const unsigned int count = attributes->getLength();
            for (unsigned int i = 0; i < count; ++i) {
                Visit(walk, *attributes->item(i));
            }
            next = node->getFirstChild();
        }
        // Up until a node has a next sibling; the document ends the walk.
        while (next == nullptr && node != nullptr) {
            next = node->getNextSibling();
            if (next == nullptr) {
                node = node->getParentNode();
                if (node == &document) {
                    node = nullptr;
                }
            }
        }
        node = next;
    }
    return walk;
}

// --- the same walks over libxml2's tree

inline void visitLinks(WalkSum& walk, const xmlNode* node) {
    ++walk.nodes;
    walk.sum += static_cast<std::size_t>(node->type);
}

inline void visitStrings(WalkSum& walk, const xmlChar* name, const xmlChar* value) {
    ++walk.nodes;
    if (name != nullptr) {
        walk.sum += name[0];
    }
    if (value != nullptr) {
        walk.sum += value[0];
    }
}

template <bool Strings>
WalkSum walkLibxml2(xmlDocPtr document) {
    WalkSum walk;
    const xmlNode* const root = reinterpret_cast<const xmlNode*>(document);
    if (Strings) {
        visitStrings(walk, root->name, root->content);
    } else {
        visitLinks(walk, root);
    }
    const xmlNode* node = root->children;
    while (node != nullptr) {
        if (Strings) {
            visitStrings(walk, node->name, node->content);
        } else {
            visitLinks(walk, node);
        }
        const xmlNode* next = nullptr;
        if (node->type == XML_ELEMENT_NODE) {
            for (const xmlAttr* attribute = node->properties; attribute != nullptr;
                 attribute = attribute->next) {
                if (Strings) {
                    visitStrings(
                        walk, attribute->name,
                        attribute->children != nullptr ? attribute->children->content : nullptr);
                } else {
                    visitLinks(walk, reinterpret_cast<const xmlNode*>(attribute));
                }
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

// The quickest of kRepetitions walks after one thrown away.
template <typename Walk>
double quickestWalk(Walk&& walk) {
    return forkedside::quickest(kRepetitions, [&] {
        const Clock::time_point start = Clock::now();
        WalkSum w = walk();
        benchmark::DoNotOptimize(w);
        return since(start);
    });
}

// --- order compares

// The sample of pairs, as positions in the walk's order of visits: the same
// pairs in every process and mode.
std::vector<std::pair<std::size_t, std::size_t>> samplePairs(std::size_t nodes) {
    std::mt19937_64 random(20261225);
    std::uniform_int_distribution<std::size_t> position(0, nodes - 1);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < kPairs; ++i) {
        const std::size_t a = position(random);
        const std::size_t b = position(random);
        pairs.emplace_back(a, b);
    }
    return pairs;
}

struct OrderFigures {
    double first = 0;       // seconds of the very first compare
    double perCompare = 0;  // seconds per compare afterwards
    double answers = 0;     // the first kAnswerBits answers, one bit each
};

// Compares the sample of pairs of `document`'s visited nodes with the DOM
// support: the first compare alone, then up to one pass thrown away (or
// kOrderCap seconds), then passes until kOrderSeconds (at least one pass,
// at most kOrderCap seconds), per compare.
OrderFigures timeOrder(const OvrinDocument& document) {
    std::vector<const OvrinNode*> visited;
    g_visited = &visited;
    walkBridge<visitCollect>(document);
    g_visited = nullptr;
    const std::vector<std::pair<std::size_t, std::size_t>> pairs = samplePairs(visited.size());
    const BrenicDOMSupport support;
    OrderFigures figures;
    auto compare = [&](std::size_t i) {
        return support.isNodeAfter(*visited[pairs[i].first], *visited[pairs[i].second]);
    };
    Clock::time_point start = Clock::now();
    std::uint64_t answers = compare(0) ? 1 : 0;
    figures.first = since(start);
    for (std::size_t i = 1; i < static_cast<std::size_t>(kAnswerBits); ++i) {
        answers |= std::uint64_t(compare(i) ? 1 : 0) << i;
    }
    figures.answers = static_cast<double>(answers);
    // Runs compares in steps of 64, from pair `from` on, until `enough`
    // says so; returns the compares made and their seconds.
    auto runFor = [&](std::size_t from, auto enough) {
        std::size_t done = 0;
        std::size_t trues = 0;
        const Clock::time_point began = Clock::now();
        double seconds = 0;
        for (;;) {
            for (int k = 0; k < 64; ++k, ++done) {
                trues += compare((from + done) % pairs.size());
            }
            seconds = since(began);
            if (enough(done, seconds)) {
                break;
            }
        }
        benchmark::DoNotOptimize(trues);
        return std::make_pair(done, seconds);
    };
    const std::size_t warm = runFor(kAnswerBits, [&](std::size_t done, double seconds) {
                                 return done >= pairs.size() || seconds >= kOrderCap;
                             }).first;
    const std::pair<std::size_t, double> timed =
        runFor(kAnswerBits + warm, [&](std::size_t done, double seconds) {
            return (done >= pairs.size() && seconds >= kOrderSeconds) || seconds >= kOrderCap;
        });
    figures.perCompare = timed.second / static_cast<double>(timed.first);
    return figures;
}

// --- the result tree

// Builds the tree of n elements with text through the node interface and
// returns the seconds it took; the document is destroyed afterwards,
// untimed.
double buildResultTree(int elements) {
    const DOM_Document brenic = DOM_Document::createDocument();
    const Clock::time_point start = Clock::now();
    std::unique_ptr<BrenicDocumentBridge> bridge(new BrenicDocumentBridge(brenic, 1, false, true));
    const OvrinDOMString rootName("result");
    const OvrinDOMString groupName("group");
    const OvrinDOMString itemName("item");
    const OvrinDOMString text("value");
    OvrinElement* root = bridge->createElement(rootName);
    bridge->appendChild(root);
    OvrinElement* group = nullptr;
    for (int i = 0; i < elements; ++i) {
        if (i % 100 == 0) {
            group = bridge->createElement(groupName);
            root->appendChild(group);
        }
        OvrinElement* item = bridge->createElement(itemName);
        item->appendChild(bridge->createTextNode(text));
        group->appendChild(item);
    }
    const double seconds = since(start);
    bridge.reset();
    return seconds;
}

// --- what each child process measures

// Ours, build mode, on the heap as the program starts with it.
enum OursFigure {
    kParse,
    kBuild,
    kBrenicBytes,
    kBridgeBytes,
    kPooledBytes,
    kBrenicNodes,
    kNodes,
    kWalkLinks,
    kWalkStringsFirst,
    kWalkStrings,
    kOrderFirst,
    kOrder,
    kOrderAnswers,
    kOursCount
};

std::vector<double> measureOurs(const Document& doc) {
    std::vector<double> f(kOursCount);
    const std::size_t before = heapInUse();
    Clock::time_point start = Clock::now();
    DOM_Document brenic = parseOurs(doc);
    f[kParse] = since(start);
    const std::size_t parsed = heapInUse();
    start = Clock::now();
    std::unique_ptr<BrenicDocumentBridge> bridge(new BrenicDocumentBridge(brenic, 1, false, true));
    f[kBuild] = since(start);
    const std::size_t built = heapInUse();
    f[kBrenicBytes] = static_cast<double>(parsed - before);
    f[kBridgeBytes] = static_cast<double>(built - parsed);
    f[kBrenicNodes] = static_cast<double>(countBrenicNodes(brenic));

    f[kWalkLinks] = quickestWalk([&] { return walkBridge<visitLinks>(*bridge); });
    start = Clock::now();
    const WalkSum first = walkBridge<visitStrings>(*bridge);
    f[kWalkStringsFirst] = since(start);
    f[kNodes] = static_cast<double>(first.nodes);
    f[kWalkStrings] = quickestWalk([&] { return walkBridge<visitStrings>(*bridge); });
    f[kPooledBytes] = static_cast<double>(heapInUse() - before);

    const OrderFigures order = timeOrder(*bridge);
    f[kOrderFirst] = order.first;
    f[kOrder] = order.perCompare;
    f[kOrderAnswers] = order.answers;
    return f;
}

// libxml2, on the heap as the program starts with it.
enum TheirFigure {
    kTheirParse,
    kTheirBytes,
    kTheirNodes,
    kTheirWalkLinks,
    kTheirWalkStrings,
    kTheirCount
};

std::vector<double> measureLibxml2(const Document& doc) {
    std::vector<double> f(kTheirCount);
    const std::size_t before = heapInUse();
    const Clock::time_point start = Clock::now();
    xmlDocPtr tree = parseLibxml2(doc);
    f[kTheirParse] = since(start);
    f[kTheirBytes] = static_cast<double>(heapInUse() - before);
    f[kTheirNodes] = static_cast<double>(walkLibxml2<true>(tree).nodes);
    f[kTheirWalkLinks] = quickestWalk([&] { return walkLibxml2<false>(tree); });
    f[kTheirWalkStrings] = quickestWalk([&] { return walkLibxml2<true>(tree); });
    xmlFreeDoc(tree);
    return f;
}

// Either side on a warm heap: the quickest parse (+ build) of several.
std::vector<double> measureWarm(const Document& doc, bool ours) {
    forkedside::keepHeapWarm();
    return {forkedside::quickest(kRepetitions, [&] {
        const Clock::time_point start = Clock::now();
        double seconds = 0;
        if (ours) {
            std::unique_ptr<BrenicDocumentBridge> bridge(
                new BrenicDocumentBridge(parseOurs(doc), 1, false, true));
            seconds = since(start);
        } else {
            xmlDocPtr tree = parseLibxml2(doc);
            seconds = since(start);
            xmlFreeDoc(tree);
        }
        return seconds;
    })};
}

// A bridge over a parsed document and one walk of it, timed from the
// bridge's construction; in mapping mode also the order compares.
enum FirstFigure { kFirst, kFirstOrderFirst, kFirstOrder, kFirstOrderAnswers, kFirstCount };

std::vector<double> measureFirst(const Document& doc, bool mapping) {
    std::vector<double> f(kFirstCount);
    const DOM_Document brenic = parseOurs(doc);
    const Clock::time_point start = Clock::now();
    std::unique_ptr<BrenicDocumentBridge> bridge(
        new BrenicDocumentBridge(brenic, 1, false, !mapping));
    WalkSum w = walkBridge<visitLinks>(*bridge);
    benchmark::DoNotOptimize(w);
    f[kFirst] = since(start);
    if (mapping) {
        const OrderFigures order = timeOrder(*bridge);
        f[kFirstOrderFirst] = order.first;
        f[kFirstOrder] = order.perCompare;
        f[kFirstOrderAnswers] = order.answers;
    }
    return f;
}

// One reader against eight on a thread-safe document.
enum ThreadFigure { kOneReader, kEightReaders, kThreadCount };

std::vector<double> measureThreads(const Document& doc) {
    std::vector<double> f(kThreadCount);
    std::unique_ptr<BrenicDocumentBridge> shared(
        new BrenicDocumentBridge(parseOurs(doc), 2, true, true));
    // Every string pooled before the walks are timed.
    walkBridge<visitStrings>(*shared);
    ReaderPool readers(kReaders);
    const std::function<void()> walk = [&shared] {
        WalkSum w = walkBridge<visitStrings>(*shared);
        benchmark::DoNotOptimize(w);
    };
    f[kOneReader] = forkedside::quickest(kRepetitions, [&] { return readers.run(1, walk); });
    f[kEightReaders] =
        forkedside::quickest(kRepetitions, [&] { return readers.run(kReaders, walk); });
    return f;
}

// The heap a bridge of <r/> takes, over the Brenic document's.
std::vector<double> measureTiny() {
    const Document doc{"tiny", u"tiny.xml", "<r/>"};
    const DOM_Document brenic = parseOurs(doc);
    const std::size_t parsed = heapInUse();
    std::unique_ptr<BrenicDocumentBridge> bridge(new BrenicDocumentBridge(brenic, 1, false, true));
    return {static_cast<double>(heapInUse() - parsed)};
}

std::vector<double> inChild(const std::function<std::vector<double>()>& side) {
    return forkedside::run("bench_bridge", side);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string only;  // one document alone
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::atoi(argv[i] + 7);
        } else if (std::strncmp(argv[i], "--doc=", 6) == 0) {
            only = argv[i] + 6;
        } else {
            runs = 0;
        }
    }
    if (runs < 1) {
        std::fprintf(stderr,
                     "usage: bench_bridge [--runs=N] [--doc=NAME]  (N >= 1, default 5; NAME one "
                     "of record, prose, deep)\n");
        return 2;
    }
    xmlInitParser();

    std::vector<Document> documents;
    for (const char* name : {"record", "prose", "deep"}) {
        if (!only.empty() && only != name) {
            continue;
        }
        const std::string n(name);
        std::string bytes = n == "record"  ? bench_support::makeRecordDocument()
                            : n == "prose" ? bench_support::makeProseDocument()
                                           : bench_support::makeDeepDocument();
        documents.push_back({n, std::u16string(n.begin(), n.end()) + u".xml", std::move(bytes)});
    }
    if (documents.empty()) {
        std::fprintf(stderr, "bench_bridge: no document named %s\n", only.c_str());
        return 2;
    }

    // Per figure and document, one value per run.
    std::map<std::string, std::vector<double>> ratios;
    std::vector<double> tinyBytes;
    for (int run = 0; run < runs; ++run) {
        const bool oursFirst = run % 2 == 0;
        // Runs both sides of a pair in this run's order.
        auto pair = [&](const std::function<std::vector<double>()>& a,
                        const std::function<std::vector<double>()>& b) {
            std::pair<std::vector<double>, std::vector<double>> result;
            if (oursFirst) {
                result.first = inChild(a);
                result.second = inChild(b);
            } else {
                result.second = inChild(b);
                result.first = inChild(a);
            }
            return result;
        };
        for (const Document& doc : documents) {
            const std::string& n = doc.name;
            const auto sides =
                pair([&] { return measureOurs(doc); }, [&] { return measureLibxml2(doc); });
            const std::vector<double>& a = sides.first;
            const std::vector<double>& b = sides.second;
            const auto warm = pair([&] { return measureWarm(doc, true); },
                                   [&] { return measureWarm(doc, false); });
            const auto first = pair([&] { return measureFirst(doc, true); },
                                    [&] { return measureFirst(doc, false); });
            const std::vector<double> threads = inChild([&] { return measureThreads(doc); });

            std::printf(
                "run %d %-6s %zu bytes: parse+build ms ours %.1f (parse %.1f) libxml2 %.1f, warm "
                "%.1f / %.1f | memory MB ours %.1f (Brenic %.1f, after the string walks %.1f) "
                "libxml2 %.1f | bridge %.1f B over %.0f Brenic nodes (Brenic %.1f B each; %.0f "
                "nodes walked)\n",
                run + 1, n.c_str(), doc.bytes.size(), (a[kParse] + a[kBuild]) * 1e3,
                a[kParse] * 1e3, b[kTheirParse] * 1e3, warm.first[0] * 1e3, warm.second[0] * 1e3,
                (a[kBrenicBytes] + a[kBridgeBytes]) / 1048576.0, a[kBrenicBytes] / 1048576.0,
                a[kPooledBytes] / 1048576.0, b[kTheirBytes] / 1048576.0,
                a[kBridgeBytes] / a[kBrenicNodes], a[kBrenicNodes],
                a[kBrenicBytes] / a[kBrenicNodes], a[kNodes]);
            std::printf(
                "run %d %-6s walk ms links ours %.2f libxml2 %.2f, strings ours %.2f (first "
                "%.2f) libxml2 %.2f | order ns per compare build %.1f mapping %.1f (first "
                "compare ms %.3f / %.3f) | first walk ms mapping %.1f build %.1f | readers ms 1: "
                "%.1f, %d: %.1f\n",
                run + 1, n.c_str(), a[kWalkLinks] * 1e3, b[kTheirWalkLinks] * 1e3,
                a[kWalkStrings] * 1e3, a[kWalkStringsFirst] * 1e3, b[kTheirWalkStrings] * 1e3,
                a[kOrder] * 1e9, first.first[kFirstOrder] * 1e9, a[kOrderFirst] * 1e3,
                first.first[kFirstOrderFirst] * 1e3, first.first[kFirst] * 1e3,
                first.second[kFirst] * 1e3, threads[kOneReader] * 1e3, kReaders,
                threads[kEightReaders] * 1e3);
            // A walk that missed nodes, or compares that disagree, would make
            // a ratio a lie.
            if (a[kNodes] != b[kTheirNodes]) {
                std::fprintf(stderr, "bench_bridge: the walks of %s visit %.0f and %.0f nodes\n",
                             n.c_str(), a[kNodes], b[kTheirNodes]);
                return 1;
            }
            if (a[kOrderAnswers] != first.first[kFirstOrderAnswers]) {
                std::fprintf(stderr,
                             "bench_bridge: build and mapping mode order the pairs of %s "
                             "differently\n",
                             n.c_str());
                return 1;
            }
            ratios["parse+build " + n].push_back((a[kParse] + a[kBuild]) / b[kTheirParse]);
            ratios["parse+build-warm " + n].push_back(warm.first[0] / warm.second[0]);
            ratios["parse+build-memory " + n].push_back((a[kBrenicBytes] + a[kBridgeBytes]) /
                                                        b[kTheirBytes]);
            ratios["bridge-bytes-per-node " + n].push_back(a[kBridgeBytes] / a[kBrenicNodes]);
            ratios["walk-links " + n].push_back(a[kWalkLinks] / b[kTheirWalkLinks]);
            ratios["walk-strings " + n].push_back(a[kWalkStrings] / b[kTheirWalkStrings]);
            ratios["order-mapping " + n].push_back(first.first[kFirstOrder] / a[kOrder]);
            ratios["mapping-first " + n].push_back(first.first[kFirst] / first.second[kFirst]);
            ratios["threads-8 " + n].push_back(kReaders * threads[kOneReader] /
                                               threads[kEightReaders]);
        }
        const auto tree = pair([] { return std::vector<double>{buildResultTree(200000)}; },
                               [] { return std::vector<double>{buildResultTree(20000)}; });
        std::printf("run %d result tree ms: 200,000 elements %.1f, 20,000 elements %.1f\n", run + 1,
                    tree.first[0] * 1e3, tree.second[0] * 1e3);
        ratios["result-tree -"].push_back((tree.first[0] / 200000.0) / (tree.second[0] / 20000.0));
        tinyBytes.push_back(inChild(measureTiny)[0]);
    }

    std::printf("cores %u\n", std::thread::hardware_concurrency());
    std::printf("bridge of <r/>: %.0f bytes (median)\n", forkedside::median(tinyBytes));
    std::printf("medians over %d runs, ours / libxml2 (bridge-bytes-per-node: bytes):\n", runs);
    for (const char* figure :
         {"parse+build", "parse+build-warm", "parse+build-memory", "bridge-bytes-per-node",
          "walk-links", "walk-strings", "order-mapping", "mapping-first", "threads-8"}) {
        for (const Document& doc : documents) {
            const std::string key = std::string(figure) + " " + doc.name;
            std::printf("ratio %s %.3f\n", key.c_str(), forkedside::median(ratios[key]));
        }
    }
    std::printf("ratio result-tree - %.3f\n", forkedside::median(ratios["result-tree -"]));
    xmlCleanupParser();
    return 0;
}
