// bench_dom: a tree of about 1,000,000 nodes (1,000 groups of 499 items,
// each item an element with one text child) built through the DOM
// operations, walked depth-first with getFirstChild/getNextSibling reading
// every node's name, and destroyed; the same with libxml2's own tree
// (xmlNewNode/xmlNewText/xmlAddChild, a walk over children/next reading
// name, xmlFreeDoc) as the peer in the same run.
//
// Also times the same tree made by the parsers' one-pass builder.
//
// Prints, per phase, the time per node of each and the ratio ours/libxml2,
// and the bytes per node each holds for the tree.

#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/internal/DocumentBuilder.hpp"
#include "platform/brenic/internal/DocumentImpl.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int kGroups = 1000;
constexpr int kItems = 499;
constexpr double kNodes = 1.0 + kGroups + 2.0 * kGroups * kItems;  // document element included

using Clock = std::chrono::steady_clock;

// Best seconds per phase, by name.
std::map<std::string, double> g_best;

void record(const std::string& name, double seconds) {
    auto it = g_best.find(name);
    if (it == g_best.end() || seconds < it->second) {
        g_best[name] = seconds;
    }
}

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// --- libxml2 allocation counting, for its tree's bytes ---
std::size_t g_xmlBytes = 0;

void* countMalloc(std::size_t n) {
    void* p = std::malloc(n);
    if (p) {
        g_xmlBytes += malloc_usable_size(p);
    }
    return p;
}
void countFree(void* p) {
    if (p) {
        g_xmlBytes -= malloc_usable_size(p);
    }
    std::free(p);
}
void* countRealloc(void* p, std::size_t n) {
    std::size_t old = p ? malloc_usable_size(p) : 0;
    void* q = std::realloc(p, n);
    if (q) {
        g_xmlBytes += malloc_usable_size(q);
        g_xmlBytes -= old;
    }
    return q;
}
char* countStrdup(const char* s) {
    std::size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(countMalloc(n));
    if (p) {
        std::memcpy(p, s, n);
    }
    return p;
}

// --- ours ---
DOM_Document buildOurs() {
    DOM_Document doc = DOM_Document::createDocument();
    DOM_Element root = doc.createElement(u"root");
    doc.appendChild(root);
    const DOMString text(u"text");
    for (int g = 0; g < kGroups; ++g) {
        DOM_Element group = doc.createElement(u"group");
        root.appendChild(group);
        for (int i = 0; i < kItems; ++i) {
            DOM_Element item = doc.createElement(u"item");
            group.appendChild(item);
            item.appendChild(doc.createTextNode(text));
        }
    }
    return doc;
}

// The same tree through the parsers' one-pass builder (UTF-8 input).
DOM_Document buildWithBuilder() {
    DocumentBuilder b;
    b.startElementNS(nullptr, nullptr, "root");
    for (int g = 0; g < kGroups; ++g) {
        b.startElementNS(nullptr, nullptr, "group");
        for (int i = 0; i < kItems; ++i) {
            b.startElementNS(nullptr, nullptr, "item");
            b.text("text");
            b.endElement();
        }
        b.endElement();
    }
    b.endElement();
    return b.finish();
}

unsigned long walkOurs(const DOM_Node& root) {
    unsigned long sum = 0;
    DOM_Node n = root;
    while (!n.isNull()) {
        DOMString name = n.getNodeName();
        sum += name.length() + name.rawBuffer()[0];
        DOM_Node next = n.getFirstChild();
        if (next.isNull()) {
            while (n != root && (next = n.getNextSibling()).isNull()) {
                n = n.getParentNode();
            }
        }
        n = next;
    }
    return sum;
}

// --- libxml2 ---
xmlDocPtr buildXml() {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "root");
    xmlDocSetRootElement(doc, root);
    for (int g = 0; g < kGroups; ++g) {
        xmlNodePtr group = xmlNewNode(nullptr, BAD_CAST "group");
        xmlAddChild(root, group);
        for (int i = 0; i < kItems; ++i) {
            xmlNodePtr item = xmlNewNode(nullptr, BAD_CAST "item");
            xmlAddChild(group, item);
            xmlAddChild(item, xmlNewText(BAD_CAST "text"));
        }
    }
    return doc;
}

unsigned long walkXml(xmlNodePtr root) {
    unsigned long sum = 0;
    xmlNodePtr n = root;
    while (n) {
        sum += std::strlen(reinterpret_cast<const char*>(n->name)) + n->name[0];
        xmlNodePtr next = n->children;
        if (!next) {
            while (n != root && !(next = n->next)) {
                n = n->parent;
            }
        }
        n = next;
    }
    return sum;
}

void BM_Build_Brenic(benchmark::State& state) {
    for (auto _ : state) {
        auto start = Clock::now();
        DOM_Document doc = buildOurs();
        double t = since(start);
        state.SetIterationTime(t);
        record("build brenic", t);
        state.PauseTiming();
        doc = DOM_Document();
        state.ResumeTiming();
    }
}

void BM_Builder_Brenic(benchmark::State& state) {
    for (auto _ : state) {
        auto start = Clock::now();
        DOM_Document doc = buildWithBuilder();
        double t = since(start);
        state.SetIterationTime(t);
        record("builder brenic", t);
        state.PauseTiming();
        doc = DOM_Document();
        state.ResumeTiming();
    }
}

void BM_Build_Libxml2(benchmark::State& state) {
    for (auto _ : state) {
        auto start = Clock::now();
        xmlDocPtr doc = buildXml();
        double t = since(start);
        state.SetIterationTime(t);
        record("build libxml2", t);
        xmlFreeDoc(doc);
    }
}

void BM_Walk_Brenic(benchmark::State& state) {
    DOM_Document doc = buildOurs();
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(walkOurs(doc.getDocumentElement()));
        double t = since(start);
        state.SetIterationTime(t);
        record("walk brenic", t);
    }
}

void BM_Walk_Libxml2(benchmark::State& state) {
    xmlDocPtr doc = buildXml();
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(walkXml(xmlDocGetRootElement(doc)));
        double t = since(start);
        state.SetIterationTime(t);
        record("walk libxml2", t);
    }
    xmlFreeDoc(doc);
}

void BM_Destroy_Brenic(benchmark::State& state) {
    for (auto _ : state) {
        DOM_Document doc = buildOurs();
        auto start = Clock::now();
        doc = DOM_Document();
        double t = since(start);
        state.SetIterationTime(t);
        record("destroy brenic", t);
    }
}

void BM_Destroy_Libxml2(benchmark::State& state) {
    for (auto _ : state) {
        xmlDocPtr doc = buildXml();
        auto start = Clock::now();
        xmlFreeDoc(doc);
        double t = since(start);
        state.SetIterationTime(t);
        record("destroy libxml2", t);
    }
}

BENCHMARK(BM_Build_Brenic)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Builder_Brenic)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build_Libxml2)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Brenic)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Libxml2)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Destroy_Brenic)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Destroy_Libxml2)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double bytesOurs() {
    DOM_Document doc = buildOurs();
    return static_cast<double>(storageOf(HandleAccess::impl(doc))->bytesReserved());
}

double bytesXml() {
    std::size_t before = g_xmlBytes;
    xmlDocPtr doc = buildXml();
    double bytes = static_cast<double>(g_xmlBytes - before);
    xmlFreeDoc(doc);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    xmlMemSetup(countFree, countMalloc, countRealloc, countStrdup);
    xmlInitParser();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("nodes %.0f\n", kNodes);
    for (const char* phase : {"build", "walk", "destroy"}) {
        double ours = g_best[std::string(phase) + " brenic"];
        double theirs = g_best[std::string(phase) + " libxml2"];
        std::printf("%s ns/node brenic %.2f libxml2 %.2f\n", phase, ours * 1e9 / kNodes,
                    theirs * 1e9 / kNodes);
        std::printf("ratio time %s %.3f\n", phase, theirs > 0 ? ours / theirs : 0.0);
    }
    std::printf("builder ns/node brenic %.2f (one-pass builder, for reference)\n",
                g_best["builder brenic"] * 1e9 / kNodes);
    std::printf("ratio time builder %.3f\n", g_best["builder brenic"] / g_best["build libxml2"]);
    double ours = bytesOurs();
    double theirs = bytesXml();
    std::printf("bytes/node brenic %.1f libxml2 %.1f\n", ours / kNodes, theirs / kNodes);
    std::printf("ratio memory %.3f\n", ours / theirs);
    xmlCleanupParser();
    return 0;
}
