// bench_dom: a tree of about 1,000,000 nodes (1,000 groups of 499 items,
// each item an element with one text child) built through the DOM
// operations, walked depth-first with getFirstChild/getNextSibling reading
// every node's name, and destroyed; the same with libxml2's own tree
// (xmlNewNode/xmlNewText/xmlAddChild, a walk over children/next reading
// name, xmlFreeDoc) as the peer in the same run.
//
// Also times the same tree made by the parsers' one-pass builder.
//
// Each side runs in a child process of its own, forked from the same
// parent state, so that neither works on memory the other has freed (see
// bench/ForkedSide.hpp); each phase is timed warm, the quickest of several
// repetitions. Every run prints the time per node of each phase and the
// bytes per node each tree holds; at the end come the medians over the runs
// (--runs=N, default 5) of the ratios ours/libxml2 per phase.

#include "bench/ForkedSide.hpp"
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
#include <vector>

namespace {

constexpr int kGroups = 1000;
constexpr int kItems = 499;
constexpr double kNodes = 1.0 + kGroups + 2.0 * kGroups * kItems;  // document element included

using Clock = std::chrono::steady_clock;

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

constexpr int kRepetitions = 5;

// Our side's figures: seconds of build, builder, walk and destroy, and the
// bytes the tree holds.
std::vector<double> measureOurs() {
    forkedside::keepHeapWarm();
    std::vector<double> figures;
    figures.push_back(forkedside::quickest(kRepetitions, [] {
        const Clock::time_point start = Clock::now();
        DOM_Document doc = buildOurs();
        const double t = since(start);
        doc = DOM_Document();
        return t;
    }));
    figures.push_back(forkedside::quickest(kRepetitions, [] {
        const Clock::time_point start = Clock::now();
        DOM_Document doc = buildWithBuilder();
        const double t = since(start);
        doc = DOM_Document();
        return t;
    }));
    {
        DOM_Document doc = buildOurs();
        figures.push_back(forkedside::quickest(kRepetitions, [&doc] {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(walkOurs(doc.getDocumentElement()));
            return since(start);
        }));
        figures.push_back(forkedside::quickest(kRepetitions, [] {
            DOM_Document d = buildOurs();
            const Clock::time_point start = Clock::now();
            d = DOM_Document();
            return since(start);
        }));
        figures.push_back(static_cast<double>(storageOf(HandleAccess::impl(doc))->bytesReserved()));
    }
    return figures;
}

// libxml2's side: build, walk and destroy seconds, and the tree's bytes.
std::vector<double> measureLibxml2() {
    forkedside::keepHeapWarm();
    xmlMemSetup(countFree, countMalloc, countRealloc, countStrdup);
    xmlInitParser();
    std::vector<double> figures;
    figures.push_back(forkedside::quickest(kRepetitions, [] {
        const Clock::time_point start = Clock::now();
        xmlDocPtr doc = buildXml();
        const double t = since(start);
        xmlFreeDoc(doc);
        return t;
    }));
    const std::size_t before = g_xmlBytes;
    xmlDocPtr doc = buildXml();
    const double bytes = static_cast<double>(g_xmlBytes - before);
    figures.push_back(forkedside::quickest(kRepetitions, [doc] {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(walkXml(xmlDocGetRootElement(doc)));
        return since(start);
    }));
    xmlFreeDoc(doc);
    figures.push_back(forkedside::quickest(kRepetitions, [] {
        xmlDocPtr d = buildXml();
        const Clock::time_point start = Clock::now();
        xmlFreeDoc(d);
        return since(start);
    }));
    figures.push_back(bytes);
    xmlCleanupParser();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::atoi(argv[i] + 7);
        }
    }
    if (runs < 1) {
        std::fprintf(stderr, "usage: bench_dom [--runs=N]  (N >= 1, default 5)\n");
        return 2;
    }
    enum { kBuild, kBuilder, kWalk, kDestroy, kBytes };
    enum { kXmlBuild, kXmlWalk, kXmlDestroy, kXmlBytes };
    std::map<std::string, std::vector<double>> ratios;
    std::printf("nodes %.0f\n", kNodes);
    for (int run = 0; run < runs; ++run) {
        std::vector<double> a;
        std::vector<double> b;
        if (run % 2 == 0) {
            a = forkedside::run("bench_dom", measureOurs);
            b = forkedside::run("bench_dom", measureLibxml2);
        } else {
            b = forkedside::run("bench_dom", measureLibxml2);
            a = forkedside::run("bench_dom", measureOurs);
        }
        std::printf(
            "run %d ns/node brenic: build %.2f builder %.2f walk %.2f destroy %.3f | libxml2: "
            "build %.2f walk %.2f destroy %.2f | bytes/node brenic %.1f libxml2 %.1f\n",
            run + 1, a[kBuild] * 1e9 / kNodes, a[kBuilder] * 1e9 / kNodes, a[kWalk] * 1e9 / kNodes,
            a[kDestroy] * 1e9 / kNodes, b[kXmlBuild] * 1e9 / kNodes, b[kXmlWalk] * 1e9 / kNodes,
            b[kXmlDestroy] * 1e9 / kNodes, a[kBytes] / kNodes, b[kXmlBytes] / kNodes);
        ratios["time build"].push_back(a[kBuild] / b[kXmlBuild]);
        ratios["time walk"].push_back(a[kWalk] / b[kXmlWalk]);
        ratios["time destroy"].push_back(a[kDestroy] / b[kXmlDestroy]);
        ratios["time builder"].push_back(a[kBuilder] / b[kXmlBuild]);
        ratios["memory"].push_back(a[kBytes] / b[kXmlBytes]);
    }
    std::printf(
        "medians over %d runs, ours / libxml2 (builder: the one-pass builder against "
        "libxml2's build, for reference):\n",
        runs);
    for (const char* name : {"time build", "time walk", "time destroy", "time builder", "memory"}) {
        std::printf("ratio %s %.4f\n", name, forkedside::median(ratios[name]));
    }
    return 0;
}
