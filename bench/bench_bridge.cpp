// bench_bridge: the document bridge against libxml2's own tree, on the two
// generated documents of bench_parse (bench/support/GeneratedDocuments), in
// the same run.
//
// Figures, each a ratio printed as "ratio NAME DOC X" at the end:
//
// - parse+build: DOMParser::parse plus a build-mode document bridge
//   (BrenicDocumentBridge with the build flag), against xmlReadMemory
//   building libxml2's tree (options 0, as in bench_parse). Teardown is not
//   timed on either side.
// - parse+build-memory: the heap that the Brenic document and its bridge
//   hold once the parser is gone, against what libxml2's tree holds. As in
//   bench_parse, the bytes in use that mallinfo2() reports (arena chunks
//   plus mmap'ed chunks, summed over every arena) are read before and
//   after, with only the document left alive, and the free blocks that
//   the Brenic library keeps from dead documents are left out. The string
//   pool is empty right after the build (strings are pooled as they are
//   asked for); the memory after one traversal that reads every string is
//   printed beside it.
// - walk-links: a depth-first walk of a built document through the node
//   interface (getFirstChild, getNextSibling, getParentNode to climb, and
//   each element's getAttributes with its items), reading each node's type,
//   against the same walk over libxml2's xmlNode and xmlAttr links. As in
//   bench_parse, an entity reference counts as one node on both sides and
//   neither walk goes below it.
// - walk-strings: the same walks reading every node's name and value
//   (attributes included) and summing their first code units, against
//   libxml2's name and content.
// - mapping-first: making a mapping-mode bridge and walking it once (the
//   walk makes every bridge), against making a build-mode bridge and
//   walking it once; both over the same parsed Brenic document.
// - threads-8: the speed-up of eight threads walking one thread-safe
//   document with strings at once over one thread walking it alone: eight
//   walks' worth of work per wall time of the eight, over one walk per wall
//   time of one. The document is walked once before, so that every string
//   is pooled. It also prints the number of cores; the figure means little
//   below eight.
// - result-tree: a tree of n elements, each with one text child, built
//   through the document's factories and appendChild (a hundred elements to
//   a group, the groups under one root) in a new document bridge over an
//   empty Brenic document: time per element at n = 200,000 over time per
//   element at n = 20,000. 1 is linear.
//
// Fairness: each side runs its work on a thread of its own that lives for
// the whole run (a SideThread), so that glibc gives each side its own
// malloc arena and neither allocates from memory the other freed; the
// eight readers are threads of their own too. Freed memory is kept in the
// arenas (no trimming), so that every repetition after the first is warm on
// both sides. Times are each benchmark's
// own timing of the work alone (manual time), the quickest of several
// repetitions, each side warmed by the first.

#include <malloc.h>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/GeneratedDocuments.hpp"
#include "bench/support/RecordingReporter.hpp"
#include "document/BrenicDocumentBridge.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinText.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A thread that carries out the tasks given to run(), one at a time, for
// the whole program: the heap memory of one side of a comparison.
class SideThread {
public:
    SideThread() : m_thread([this] { loop(); }) {}
    ~SideThread() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    // Runs `task` on this thread and returns when it is done.
    void run(std::function<void()> task) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_task = std::move(task);
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return !m_task; });
    }

private:
    void loop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || m_task; });
            if (m_stop) {
                return;
            }
            m_task();
            m_task = nullptr;
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_task;
    bool m_stop = false;
    std::thread m_thread;
};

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

double ratio(double ours, double theirs) {
    return ours / theirs;
}

constexpr int kReaders = 8;

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    xmlInitParser();
    // Freed memory stays in each side's arena between repetitions instead of
    // going back to the system (trimming, or chunks of their own mapping), so
    // that after the first repetition both sides run on warm pages, not on
    // page faults that depend on how the last teardown left the arena.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);

    std::vector<Document> documents;
    documents.push_back({"record", u"record.xml", bench_support::makeRecordDocument()});
    documents.push_back({"prose", u"prose.xml", bench_support::makeProseDocument()});

    SideThread ours;
    SideThread theirs;

    // Memory first, on a quiet heap, with one document alive at a time.
    struct Memory {
        double brenic = 0;
        double bridge = 0;
        double pooled = 0;
        double libxml2 = 0;
    };
    std::map<std::string, Memory> memory;
    for (const Document& doc : documents) {
        Memory& m = memory[doc.name];
        bool failed = false;
        ours.run([&] {
            const std::size_t before = heapInUse();
            DOM_Document brenic = parseOurs(doc);
            const std::size_t parsed = heapInUse();
            if (brenic.isNull()) {
                failed = true;
                return;
            }
            std::unique_ptr<BrenicDocumentBridge> bridge(
                new BrenicDocumentBridge(brenic, 1, false, true));
            const std::size_t built = heapInUse();
            WalkSum w = walkBridge<visitStrings>(*bridge);
            benchmark::DoNotOptimize(w);
            const std::size_t pooled = heapInUse();
            m.brenic = static_cast<double>(parsed - before);
            m.bridge = static_cast<double>(built - before);
            m.pooled = static_cast<double>(pooled - before);
        });
        theirs.run([&] {
            const std::size_t before = heapInUse();
            xmlDocPtr tree = parseLibxml2(doc);
            m.libxml2 = static_cast<double>(heapInUse() - before);
            failed = failed || tree == nullptr;
            xmlFreeDoc(tree);
        });
        if (failed) {
            std::fprintf(stderr, "bench_bridge: %s did not parse\n", doc.name.c_str());
            return 1;
        }
    }

    // The trees that the walks read, one of each kind per document, each
    // made on its side's thread.
    std::vector<DOM_Document> brenicTrees(documents.size());
    std::vector<std::unique_ptr<BrenicDocumentBridge>> builtTrees(documents.size());
    std::vector<std::unique_ptr<BrenicDocumentBridge>> sharedTrees(documents.size());
    std::vector<xmlDocPtr> libxml2Trees(documents.size());
    for (std::size_t i = 0; i < documents.size(); ++i) {
        WalkSum a;
        WalkSum b;
        ours.run([&] {
            brenicTrees[i] = parseOurs(documents[i]);
            builtTrees[i].reset(new BrenicDocumentBridge(brenicTrees[i], 1, false, true));
            sharedTrees[i].reset(new BrenicDocumentBridge(parseOurs(documents[i]), 2, true, true));
            // Every string pooled before the walks are timed.
            walkBridge<visitStrings>(*sharedTrees[i]);
            a = walkBridge<visitStrings>(*builtTrees[i]);
        });
        theirs.run([&] {
            libxml2Trees[i] = parseLibxml2(documents[i]);
            b = walkLibxml2<true>(libxml2Trees[i]);
        });
        std::printf("%s: %zu bytes, nodes walked: ours %zu, libxml2 %zu\n",
                    documents[i].name.c_str(), documents[i].bytes.size(), a.nodes, b.nodes);
    }
    ReaderPool readers(kReaders);

    for (std::size_t i = 0; i < documents.size(); ++i) {
        const Document* doc = &documents[i];
        const std::string& n = doc->name;
        auto timed = [](SideThread* side, std::function<double()> work) {
            return [side, work](benchmark::State& state) {
                for (auto _ : state) {
                    double seconds = 0;
                    side->run([&] { seconds = work(); });
                    state.SetIterationTime(seconds);
                }
            };
        };
        auto registerTimed = [](const std::string& name, std::function<void(benchmark::State&)> f,
                                int iterations, int repetitions) {
            benchmark::RegisterBenchmark(name.c_str(), f)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations)
                ->Repetitions(repetitions)
                ->UseManualTime();
        };

        registerTimed("parse+build/" + n + "/ours",
                      timed(&ours,
                            [doc] {
                                const Clock::time_point start = Clock::now();
                                std::unique_ptr<BrenicDocumentBridge> bridge(
                                    new BrenicDocumentBridge(parseOurs(*doc), 1, false, true));
                                const double seconds = since(start);
                                bridge.reset();
                                return seconds;
                            }),
                      2, 4);
        registerTimed("parse+build/" + n + "/libxml2",
                      timed(&theirs,
                            [doc] {
                                const Clock::time_point start = Clock::now();
                                xmlDocPtr tree = parseLibxml2(*doc);
                                const double seconds = since(start);
                                xmlFreeDoc(tree);
                                return seconds;
                            }),
                      2, 4);

        const BrenicDocumentBridge* built = builtTrees[i].get();
        xmlDocPtr tree = libxml2Trees[i];
        for (const bool strings : {false, true}) {
            const std::string figure = strings ? "walk-strings/" : "walk-links/";
            registerTimed(figure + n + "/ours",
                          timed(&ours,
                                [built, strings] {
                                    const Clock::time_point start = Clock::now();
                                    WalkSum w = strings ? walkBridge<visitStrings>(*built)
                                                        : walkBridge<visitLinks>(*built);
                                    benchmark::DoNotOptimize(w);
                                    return since(start);
                                }),
                          5, 4);
            registerTimed(figure + n + "/libxml2",
                          timed(&theirs,
                                [tree, strings] {
                                    const Clock::time_point start = Clock::now();
                                    WalkSum w = strings ? walkLibxml2<true>(tree)
                                                        : walkLibxml2<false>(tree);
                                    benchmark::DoNotOptimize(w);
                                    return since(start);
                                }),
                          5, 4);
        }

        const DOM_Document* brenic = &brenicTrees[i];
        for (const bool mapping : {true, false}) {
            registerTimed(std::string(mapping ? "mapping-first/" : "build-first/") + n,
                          timed(&ours,
                                [brenic, mapping] {
                                    const Clock::time_point start = Clock::now();
                                    std::unique_ptr<BrenicDocumentBridge> bridge(
                                        new BrenicDocumentBridge(*brenic, 1, false, !mapping));
                                    WalkSum w = walkBridge<visitLinks>(*bridge);
                                    benchmark::DoNotOptimize(w);
                                    const double seconds = since(start);
                                    bridge.reset();
                                    return seconds;
                                }),
                          2, 4);
        }

        const BrenicDocumentBridge* shared = sharedTrees[i].get();
        ReaderPool* pool = &readers;
        for (const int count : {1, kReaders}) {
            registerTimed(
                "threads/" + n + "/" + std::to_string(count),
                [pool, shared, count](benchmark::State& state) {
                    const std::function<void()> walk = [shared] {
                        WalkSum w = walkBridge<visitStrings>(*shared);
                        benchmark::DoNotOptimize(w);
                    };
                    for (auto _ : state) {
                        state.SetIterationTime(pool->run(count, walk));
                    }
                },
                3, 4);
        }
    }
    for (const int elements : {20000, 200000}) {
        benchmark::RegisterBenchmark(("result-tree/" + std::to_string(elements)).c_str(),
                                     [&ours, elements](benchmark::State& state) {
                                         for (auto _ : state) {
                                             double seconds = 0;
                                             ours.run([&] { seconds = buildResultTree(elements); });
                                             state.SetIterationTime(seconds);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(elements == 20000 ? 10 : 2)
            ->Repetitions(4)
            ->UseManualTime();
    }

    bench_support::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (const Document& doc : documents) {
        const Memory& m = memory[doc.name];
        std::printf(
            "memory %s: Brenic document %.1f MB, with its bridge %.1f MB, after a walk reading "
            "every string %.1f MB; libxml2 %.1f MB\n",
            doc.name.c_str(), m.brenic / 1048576.0, m.bridge / 1048576.0, m.pooled / 1048576.0,
            m.libxml2 / 1048576.0);
    }
    std::printf("cores %u\n", std::thread::hardware_concurrency());
    for (const Document& doc : documents) {
        const char* n = doc.name.c_str();
        const std::string s = doc.name;
        std::printf("ratio parse+build %s %.3f\n", n,
                    ratio(reporter.seconds("parse+build/" + s + "/ours"),
                          reporter.seconds("parse+build/" + s + "/libxml2")));
        std::printf("ratio parse+build-memory %s %.3f\n", n,
                    ratio(memory[s].bridge, memory[s].libxml2));
        std::printf("ratio walk-links %s %.3f\n", n,
                    ratio(reporter.seconds("walk-links/" + s + "/ours"),
                          reporter.seconds("walk-links/" + s + "/libxml2")));
        std::printf("ratio walk-strings %s %.3f\n", n,
                    ratio(reporter.seconds("walk-strings/" + s + "/ours"),
                          reporter.seconds("walk-strings/" + s + "/libxml2")));
        std::printf(
            "ratio mapping-first %s %.3f\n", n,
            ratio(reporter.seconds("mapping-first/" + s), reporter.seconds("build-first/" + s)));
        // Eight walks in the time of the eight, over one walk in the time of one.
        std::printf("ratio threads-8 %s %.3f\n", n,
                    kReaders * reporter.seconds("threads/" + s + "/1") /
                        reporter.seconds("threads/" + s + "/" + std::to_string(kReaders)));
    }
    std::printf("ratio result-tree - %.3f\n",
                ratio(reporter.seconds("result-tree/200000") / 200000.0,
                      reporter.seconds("result-tree/20000") / 20000.0));

    ours.run([&] {
        builtTrees.clear();
        sharedTrees.clear();
        brenicTrees.clear();
    });
    theirs.run([&] {
        for (xmlDocPtr d : libxml2Trees) {
            xmlFreeDoc(d);
        }
    });
    xmlCleanupParser();
    benchmark::Shutdown();
    return 0;
}
