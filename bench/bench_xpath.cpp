// bench_xpath: XPath queries over an XMark-shaped auction document
// (bench/support/XMarkDocument), our evaluator through the liaison against
// libxml2's and pugixml's own XPath over their own trees.
//
// The queries are the XPathMark set in its XPath 1.0 form, each by its name
// (A1 to E8, below). For each query and side:
// - ours: OvrinXPath compiled once, evaluated with the document node of a
//   build-mode document of BrenicParserLiaison as the context node;
// - libxml2: xmlXPathCtxtCompile once, xmlXPathCompiledEval on its own
//   tree (xmlReadMemory, options 0) after xmlXPathOrderDocElems, as libxslt
//   runs it (xmlXPathEval is these two calls; compiling is measured apart);
// - pugixml: a pugi::xpath_query compiled once, evaluated on its tree
//   (parsed keeping blank text, so that all three trees hold the same text).
//   C5 is skipped for pugixml: it reads no DTD, so its id() finds nothing.
//
// Method (see bench/ForkedSide.hpp for why each side has a process of its
// own): each side's process parses the document once, then forks one
// process per query from that warm state, which compiles the query,
// evaluates it once to warm up (thrown away), then keeps the quickest of
// several evaluations (at least three, more for quick queries, none more
// when the warm-up took over a second: such a query has walked the
// document many times over). Times are the evaluating thread's CPU time
// (the machine is shared; see cpuSeconds). Tearing a result down is not
// timed. An evaluation that runs past the bound (60 s of wall time,
// --bound=S) is stopped there: the bound stands for its time, its line says
// so, and later runs do not repeat it. Each run takes the sides in a
// rotating order; --runs=N runs (default 3), and each ratio is the median
// over the runs.
//
// Every side that was not stopped must give the same answer on every
// query, or the program fails: the node count and a checksum of the nodes' names and string
// values in document order (the peers' node-sets are sorted first; ours
// must come in document order as they are), or the number.
//
// Lines, ours over the peer: "ratio xpath-NAME xmark X" (libxml2),
// "ratio xpath-NAME-pugixml xmark X", "ratio xpath-geomean xmark X" and
// "ratio xpath-geomean-pugixml xmark X" (geometric means over the queries),
// "ratio xpath-compile - X": the mean time to compile one of the
// queries over libxml2's, and "ratio xpath-FORM-NAME xmark X" for a few
// queries: our typed form (evaluateBoolean, evaluateString) over our
// node-set form converted the same way, and "ratio xpath-mapping-NAME xmark
// X": ours on a mapping-mode document with the liaison's BrenicDOMSupport
// for document order, over ours on the build-mode one.
//
// Options: --scale=F (default 0.1, about 10 MB), --runs=N, --bound=S,
// --query=NAME (one query alone) and --sides=ours,libxml2,pugixml (some
// of the sides; ratios are printed where ours and the peer both ran) and
// --repetitions=N (exactly N timed evaluations after the warm-up), for
// profiling.

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/ForkedSide.hpp"
#include "bench/support/XMarkDocument.hpp"
#include "interface/OvrinDocument.hpp"
#include "liaison/BrenicDOMSupport.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xpath/OvrinXPathContext.hpp"

namespace {

struct Query {
    const char* name;
    const char* expression;
    bool pugixml;  // false: pugixml cannot answer it
};

const Query kQueries[] = {
    {"A1", "/site/closed_auctions/closed_auction/annotation/description/text/keyword", true},
    {"A2", "//closed_auction//keyword", true},
    {"A3", "/site/closed_auctions/closed_auction//keyword", true},
    {"A4", "/site/closed_auctions/closed_auction[annotation/description/text/keyword]/date", true},
    {"A5", "/site/closed_auctions/closed_auction[descendant::keyword]/date", true},
    {"A6", "/site/people/person[profile/gender and profile/age]/name", true},
    {"A7", "/site/people/person[phone or homepage]/name", true},
    {"A8", "/site/people/person[address and (phone or homepage) and (creditcard or profile)]/name",
     true},
    {"B1", "/site/regions/*/item[parent::namerica or parent::samerica]/name", true},
    {"B2", "//keyword/ancestor::listitem/text/keyword", true},
    {"B3", "/site/open_auctions/open_auction/bidder[following-sibling::bidder]", true},
    {"B4", "/site/open_auctions/open_auction/bidder[preceding-sibling::bidder]", true},
    {"B5", "/site/regions/*/item[following::item]/name", true},
    {"B6", "/site/regions/*/item[preceding::item]/name", true},
    {"B7", "//person[profile/@income]/name", true},
    {"B8",
     "/site/open_auctions/open_auction[bidder and not(bidder/preceding-sibling::bidder)]/interval",
     true},
    {"B9",
     "/site/open_auctions/open_auction[(not(bidder/following::bidder) or "
     "not(bidder/preceding::bidder)) or (bidder/following::bidder and "
     "bidder/preceding::bidder)]/interval",
     true},
    {"B10",
     "/site/open_auctions/open_auction[(not(bidder/following::bidder) or "
     "not(bidder/preceding::bidder)) and (bidder/following::bidder and "
     "bidder/preceding::bidder)]/interval",
     true},
    {"C1",
     "/site/people/person[profile/age >= 18 and profile/@income < 10000 and address/city != "
     "\"Dallas\"]/name",
     true},
    {"C2", "/site/open_auctions/open_auction[bidder/increase = current]/interval", true},
    {"C3", "/site/people/person[profile/@income = /site/open_auctions/open_auction/current]/name",
     true},
    {"C5", "id(\"person0\")/name", false},
    {"D1", "/site/open_auctions/open_auction[(count(bidder) mod 2) = 0]/interval", true},
    {"D2", "count(//text) + count(//bold) + count(//emph) + count(//keyword)", true},
    {"D3", "/site/open_auctions/open_auction[sum(bidder/increase) > 10 * initial]/interval", true},
    {"D4", "/site/open_auctions/open_auction[sum(bidder/increase) != (current - initial)]/interval",
     true},
    {"D5",
     "/site/open_auctions/open_auction[bidder and (sum(bidder/increase) div count(bidder)) > 2 * "
     "initial]/interval",
     true},
    {"E2", "/site/regions/europe/item/description/descendant::keyword[last()]", true},
    {"E3", "//keyword/ancestor::listitem[1]/text/keyword", true},
    {"E5", "/site/regions/*/item[preceding::item[100] and following::item[100]]/name", true},
    {"E6", "/site/regions/*/item[contains(description, name)]/name", true},
    {"E7",
     "/site/regions/*/item[contains(substring-before(description, \"eros\"), \"passion\") and "
     "contains(substring-after(description, \"eros\"), \"dangerous\")]/name",
     true},
    {"E8",
     "/site/regions/*/item[string-length(translate(normalize-space(description), \" \", \"\")) > "
     "10000]/name",
     true},
};
constexpr std::size_t kQueryCount = sizeof(kQueries) / sizeof(kQueries[0]);

// The evaluating thread's CPU time, in seconds. The machine the benchmark
// runs on is shared: wall time would count the slices the scheduler gives
// other processes in the middle of an evaluation, and one side's long
// queries would be charged more of them than the other's short ones.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What an evaluation gave: a node-set's size and checksum, or a number.
struct Answer {
    enum Kind { kNodes, kNumber, kOther };
    Kind kind = kOther;
    double value = 0.0;     // the node count or the number
    double checksum = 0.0;  // over the nodes, in their order
};

// FNV-1a over the names and string values of a node-set's nodes, kept to
// 52 bits so that it travels exactly as a double.
class Checksum {
public:
    // UTF-8 bytes or UTF-16 units: the document is ASCII, so that both
    // give the same sum.
    template <typename Unit>
    void add(const Unit* units, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) {
            addUnit(static_cast<std::make_unsigned_t<Unit>>(units[i]));
        }
        addUnit(0xFFFF);
    }
    void addUnit(std::uint32_t unit) {
        m_hash ^= unit;
        m_hash *= 0x100000001B3ull;
    }
    double value() const { return static_cast<double>(m_hash & ((1ull << 52) - 1)); }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

// One side of the comparison: its document, one compiled query and the
// result of its last evaluation.
class XPathSide {
public:
    virtual ~XPathSide() = default;
    virtual const char* name() const = 0;
    // Compiles and keeps the query (throwing or failing the process on an
    // error: every query is valid).
    virtual void compile(const char* expression) = 0;
    // Frees the compiled query.
    virtual void forgetQuery() = 0;
    // Evaluates the kept query with the document node as context, keeping
    // the result.
    virtual void evaluate() = 0;
    // Describes the kept result, then frees it.
    virtual Answer answer() = 0;
    // Frees the kept result.
    virtual void forgetResult() = 0;
};

// Ours: a build-mode document of the liaison, numbered in document order;
// or, with `mapping`, a mapping-mode one (not numbered), evaluated with the
// liaison's BrenicDOMSupport ordering its nodes.
class OursSide : public XPathSide {
public:
    explicit OursSide(const std::string& bytes, bool mapping = false) {
        m_liaison.setBuildBridgeNodes(!mapping);
        const MemBufInputSource source(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       bytes.size(), u"xmark.xml");
        m_document = m_liaison.parseXMLStream(source, OvrinDOMString());
        if (m_document == nullptr) {
            std::fprintf(stderr, "bench_xpath: the liaison did not parse the document\n");
            std::exit(1);
        }
        m_context.emplace(*m_document);
        if (mapping) {
            m_context->setDOMSupport(&m_support);
        }
    }
    const char* name() const override { return "ours"; }
    void compile(const char* expression) override {
        m_query = OvrinXPath::compile(std::string(expression));
    }
    void forgetQuery() override { m_query.reset(); }
    void evaluate() override { m_result = m_query->evaluate(*m_context); }
    Answer answer() override {
        Answer answer;
        if (m_result->getType() == OvrinXPathResult::NUMBER) {
            answer.kind = Answer::kNumber;
            answer.value = m_result->toNumber();
        } else if (m_result->isNodeSet()) {
            // As they come: a node-set is handed out in document order.
            answer.kind = Answer::kNodes;
            Checksum checksum;
            for (const OvrinNode* node : m_result->getNodes()) {
                const OvrinDOMString& name = node->getNodeName();
                checksum.add(name.c_str(), name.length());
                const OvrinDOMString value = OvrinXPath::stringValue(*node);
                checksum.add(value.c_str(), value.length());
            }
            answer.value = static_cast<double>(m_result->getNodes().size());
            answer.checksum = checksum.value();
        }
        forgetResult();
        return answer;
    }
    void forgetResult() override { m_result.reset(); }

private:
    BrenicParserLiaison m_liaison;
    BrenicDOMSupport m_support;
    const OvrinDocument* m_document = nullptr;
    std::optional<OvrinXPathContext> m_context;
    std::optional<OvrinXPath> m_query;
    std::optional<OvrinXPathResult> m_result;
};

class Libxml2Side : public XPathSide {
public:
    explicit Libxml2Side(const std::string& bytes) {
        m_document =
            xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "xmark.xml", nullptr, 0);
        if (m_document == nullptr) {
            std::fprintf(stderr, "bench_xpath: libxml2 did not parse the document\n");
            std::exit(1);
        }
        xmlXPathOrderDocElems(m_document);
        m_context = xmlXPathNewContext(m_document);
    }
    ~Libxml2Side() override {
        forgetResult();
        forgetQuery();
        xmlXPathFreeContext(m_context);
        xmlFreeDoc(m_document);
    }
    const char* name() const override { return "libxml2"; }
    void compile(const char* expression) override {
        forgetQuery();
        m_query = xmlXPathCtxtCompile(m_context, reinterpret_cast<const xmlChar*>(expression));
        if (m_query == nullptr) {
            std::fprintf(stderr, "bench_xpath: libxml2 did not compile %s\n", expression);
            std::exit(1);
        }
    }
    void forgetQuery() override {
        if (m_query != nullptr) {
            xmlXPathFreeCompExpr(m_query);
            m_query = nullptr;
        }
    }
    void evaluate() override {
        forgetResult();
        m_context->node = reinterpret_cast<xmlNodePtr>(m_document);
        m_result = xmlXPathCompiledEval(m_query, m_context);
        if (m_result == nullptr) {
            std::fprintf(stderr, "bench_xpath: libxml2 failed to evaluate a query\n");
            std::exit(1);
        }
    }
    Answer answer() override {
        Answer answer;
        if (m_result->type == XPATH_NUMBER) {
            answer.kind = Answer::kNumber;
            answer.value = m_result->floatval;
        } else if (m_result->type == XPATH_NODESET) {
            answer.kind = Answer::kNodes;
            xmlNodeSetPtr set = m_result->nodesetval;
            const int count = set != nullptr ? set->nodeNr : 0;
            if (count > 1) {
                xmlXPathNodeSetSort(set);
            }
            Checksum checksum;
            for (int i = 0; i < count; ++i) {
                const xmlNode* node = set->nodeTab[i];
                const char* name = reinterpret_cast<const char*>(node->name);
                checksum.add(name, std::strlen(name));
                xmlChar* value = xmlXPathCastNodeToString(set->nodeTab[i]);
                checksum.add(reinterpret_cast<const char*>(value),
                             std::strlen(reinterpret_cast<const char*>(value)));
                xmlFree(value);
            }
            answer.value = count;
            answer.checksum = checksum.value();
        }
        forgetResult();
        return answer;
    }
    void forgetResult() override {
        if (m_result != nullptr) {
            xmlXPathFreeObject(m_result);
            m_result = nullptr;
        }
    }

private:
    xmlDocPtr m_document = nullptr;
    xmlXPathContextPtr m_context = nullptr;
    xmlXPathCompExprPtr m_query = nullptr;
    xmlXPathObjectPtr m_result = nullptr;
};

class PugixmlSide : public XPathSide {
public:
    explicit PugixmlSide(const std::string& bytes) : m_stringValue("string(.)") {
        const pugi::xml_parse_result parsed = m_document.load_buffer(
            bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        if (!parsed) {
            std::fprintf(stderr, "bench_xpath: pugixml did not parse the document: %s\n",
                         parsed.description());
            std::exit(1);
        }
    }
    const char* name() const override { return "pugixml"; }
    void compile(const char* expression) override {
        m_query = std::make_unique<pugi::xpath_query>(expression);
    }
    void forgetQuery() override { m_query.reset(); }
    void evaluate() override {
        if (m_query->return_type() == pugi::xpath_type_node_set) {
            m_nodes = m_query->evaluate_node_set(m_document);
        } else {
            m_number = m_query->evaluate_number(m_document);
        }
    }
    Answer answer() override {
        Answer answer;
        if (m_query->return_type() == pugi::xpath_type_node_set) {
            answer.kind = Answer::kNodes;
            m_nodes.sort();
            Checksum checksum;
            for (const pugi::xpath_node& node : m_nodes) {
                const char* name = node.attribute() ? node.attribute().name() : node.node().name();
                checksum.add(name, std::strlen(name));
                const std::string value = m_stringValue.evaluate_string(node);
                checksum.add(value.data(), value.size());
            }
            answer.value = static_cast<double>(m_nodes.size());
            answer.checksum = checksum.value();
        } else if (m_query->return_type() == pugi::xpath_type_number) {
            answer.kind = Answer::kNumber;
            answer.value = m_number;
        }
        forgetResult();
        return answer;
    }
    void forgetResult() override { m_nodes = pugi::xpath_node_set(); }

private:
    pugi::xml_document m_document;
    pugi::xpath_query m_stringValue;
    std::unique_ptr<pugi::xpath_query> m_query;
    pugi::xpath_node_set m_nodes;
    double m_number = 0.0;
};

enum SideKind { kOurs, kLibxml2, kPugixml, kSideCount };
const char* const kSideNames[] = {"ours", "libxml2", "pugixml"};

std::unique_ptr<XPathSide> makeSide(SideKind kind, const std::string& bytes) {
    switch (kind) {
        case kOurs:
            return std::make_unique<OursSide>(bytes);
        case kLibxml2:
            return std::make_unique<Libxml2Side>(bytes);
        case kPugixml:
            return std::make_unique<PugixmlSide>(bytes);
        case kSideCount:
            break;
    }
    return nullptr;
}

// A query process's exit status when the bound stopped its evaluation.
constexpr int kStoppedStatus = 75;

extern "C" void stopAtBound(int) {
    _exit(kStoppedStatus);
}

// What a side's process reports for each query, in this order.
enum Figure { kOutcome, kSeconds, kKind, kValue, kChecksum, kFigureCount };
enum Outcome { kAnswered, kStopped, kSkipped };

// In a query's own process: compile, warm up, time, answer.
// Timed evaluations after the warm-up when --repetitions=N sets them (for a
// profile that counts instructions per evaluation); 0 chooses by time.
int s_repetitions = 0;

std::vector<double> measureQuery(XPathSide& side, const Query& query, unsigned int bound) {
    signal(SIGALRM, stopAtBound);
    side.compile(query.expression);
    auto timed = [&] {
        alarm(bound);
        const double start = cpuSeconds();
        side.evaluate();
        const double seconds = cpuSeconds() - start;
        alarm(0);
        return seconds;
    };
    const double warmUp = timed();
    double best = warmUp;
    if (warmUp < 1.0 || s_repetitions > 0) {
        side.forgetResult();
        // At least three, and as many as make about a third of a second.
        const int repetitions =
            s_repetitions > 0 ? s_repetitions
                              : std::max(3, std::min(200, static_cast<int>(0.3 / (warmUp + 1e-9))));
        for (int i = 0; i < repetitions; ++i) {
            const double seconds = timed();
            best = i == 0 || seconds < best ? seconds : best;
            if (i + 1 < repetitions) {
                side.forgetResult();
            }
        }
    }
    const Answer answer = side.answer();
    side.forgetQuery();
    return {kAnswered, best, static_cast<double>(answer.kind), answer.value, answer.checksum};
}

// In a side's own process: parse once, then one process per query. The
// figures are kFigureCount per query.
std::vector<double> measureSide(SideKind kind, const std::string& bytes,
                                const std::vector<bool>& chosen,
                                const std::vector<bool>& stoppedBefore, unsigned int bound,
                                bool mapping = false) {
    forkedside::keepHeapWarm();
    std::unique_ptr<XPathSide> side =
        mapping ? std::make_unique<OursSide>(bytes, true) : makeSide(kind, bytes);
    std::vector<double> figures(kQueryCount * kFigureCount, 0.0);
    for (std::size_t q = 0; q < kQueryCount; ++q) {
        double* at = &figures[q * kFigureCount];
        if (!chosen[q] || (kind == kPugixml && !kQueries[q].pugixml)) {
            at[kOutcome] = kSkipped;
            continue;
        }
        if (stoppedBefore[q]) {
            at[kOutcome] = kStopped;
            at[kSeconds] = bound;
            continue;
        }
        forkedside::ChildOutcome outcome =
            forkedside::runChild([&] { return measureQuery(*side, kQueries[q], bound); });
        if (outcome.exited && outcome.status == kStoppedStatus) {
            at[kOutcome] = kStopped;
            at[kSeconds] = bound;
        } else if (outcome.complete && outcome.exited && outcome.status == 0) {
            std::copy(outcome.figures.begin(), outcome.figures.end(), at);
        } else {
            std::fprintf(stderr, "bench_xpath: %s failed on %s\n", side->name(), kQueries[q].name);
            std::exit(1);
        }
    }
    return figures;
}

// In a side's own process: the mean time to compile each query, over
// many compilations.
std::vector<double> measureCompile(SideKind kind, const std::vector<bool>& chosen) {
    forkedside::keepHeapWarm();
    // The sides compile without a document: any small one will do.
    std::unique_ptr<XPathSide> side = makeSide(kind, "<site/>");
    std::vector<double> figures(kQueryCount, 0.0);
    constexpr int kCompilations = 2000;
    for (std::size_t q = 0; q < kQueryCount; ++q) {
        if (!chosen[q]) {
            continue;
        }
        figures[q] = forkedside::quickest(3, [&] {
            const double start = cpuSeconds();
            for (int i = 0; i < kCompilations; ++i) {
                side->compile(kQueries[q].expression);
                side->forgetQuery();
            }
            return (cpuSeconds() - start) / kCompilations;
        });
    }
    return figures;
}

// The typed forms against the node-set form converted, on queries where the
// typed road is shorter: boolean() stops at a first node, string() reads
// the first node in document order.
struct TypedQuery {
    const char* form;  // "boolean" or "string"
    const char* query;
};

const TypedQuery kTypedQueries[] = {
    {"boolean", "A1"}, {"boolean", "A2"}, {"boolean", "B7"}, {"string", "A1"}, {"string", "E2"},
};
constexpr std::size_t kTypedCount = sizeof(kTypedQueries) / sizeof(kTypedQueries[0]);

const Query* queryNamed(const char* name) {
    for (const Query& query : kQueries) {
        if (std::strcmp(query.name, name) == 0) {
            return &query;
        }
    }
    return nullptr;
}

// In our side's process: for each typed query, the quickest typed
// evaluation over the quickest node-set evaluation (converted the same
// way); fails the process when the two disagree.
std::vector<double> measureTyped(const std::string& bytes, const std::vector<bool>& chosen) {
    forkedside::keepHeapWarm();
    BrenicParserLiaison liaison;
    liaison.setBuildBridgeNodes(true);
    const MemBufInputSource source(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size(), u"xmark.xml");
    const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
    if (document == nullptr) {
        std::exit(1);
    }
    const OvrinXPathContext context(*document);
    std::vector<double> figures(kTypedCount, 0.0);
    for (std::size_t t = 0; t < kTypedCount; ++t) {
        const Query* query = queryNamed(kTypedQueries[t].query);
        if (query == nullptr || !chosen[static_cast<std::size_t>(query - kQueries)]) {
            continue;
        }
        const OvrinXPath path = OvrinXPath::compile(std::string(query->expression));
        const bool boolean = std::strcmp(kTypedQueries[t].form, "boolean") == 0;
        std::string typedAnswer;
        std::string fullAnswer;
        auto time = [&](bool typed) {
            return forkedside::quickest(5, [&] {
                const double start = cpuSeconds();
                std::string answer;
                if (typed) {
                    answer = boolean ? (path.evaluateBoolean(context) ? "true" : "false")
                                     : path.evaluateString(context).toUTF8();
                } else {
                    const OvrinXPathResult result = path.evaluate(context);
                    answer = boolean ? (result.toBoolean() ? "true" : "false")
                                     : result.toString().toUTF8();
                }
                const double seconds = cpuSeconds() - start;
                (typed ? typedAnswer : fullAnswer) = answer;
                return seconds;
            });
        };
        const double full = time(false);
        const double typed = time(true);
        if (typedAnswer != fullAnswer) {
            std::fprintf(stderr, "bench_xpath: %s(%s) gives '%s' typed, '%s' converted\n",
                         kTypedQueries[t].form, query->name, typedAnswer.c_str(),
                         fullAnswer.c_str());
            std::exit(1);
        }
        figures[t] = typed / full;
    }
    return figures;
}

double geometricMean(const std::vector<double>& values) {
    double logs = 0.0;
    for (double v : values) {
        logs += std::log(v);
    }
    return values.empty() ? 0.0 : std::exp(logs / static_cast<double>(values.size()));
}

bool sameAnswer(const double* a, const double* b) {
    return a[kKind] == b[kKind] && a[kValue] == b[kValue] && a[kChecksum] == b[kChecksum];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    double scale = 0.1;
    unsigned int bound = 60;
    std::string only;
    std::vector<bool> sides(kSideCount, true);
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::atoi(argv[i] + 7);
        } else if (std::strncmp(argv[i], "--scale=", 8) == 0) {
            scale = std::atof(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--bound=", 8) == 0) {
            bound = static_cast<unsigned int>(std::atoi(argv[i] + 8));
        } else if (std::strncmp(argv[i], "--query=", 8) == 0) {
            only = argv[i] + 8;
        } else if (std::strncmp(argv[i], "--repetitions=", 14) == 0) {
            s_repetitions = std::max(1, std::atoi(argv[i] + 14));
        } else if (std::strncmp(argv[i], "--sides=", 8) == 0) {
            const std::string list = std::string(",") + (argv[i] + 8) + ",";
            for (int s = 0; s < kSideCount; ++s) {
                sides[s] = list.find(std::string(",") + kSideNames[s] + ",") != std::string::npos;
            }
        } else {
            usage = true;
        }
    }
    std::vector<bool> chosen(kQueryCount, only.empty());
    for (std::size_t q = 0; q < kQueryCount; ++q) {
        chosen[q] = chosen[q] || only == kQueries[q].name;
    }
    if (usage || runs < 1 || !(scale > 0.0) || bound < 1 ||
        std::find(chosen.begin(), chosen.end(), true) == chosen.end() ||
        std::find(sides.begin(), sides.end(), true) == sides.end()) {
        std::fprintf(stderr,
                     "usage: bench_xpath [--scale=F] [--runs=N] [--bound=S] [--query=NAME] "
                     "[--sides=LIST] [--repetitions=N]\n"
                     "  (defaults: scale 0.1, 3 runs, a bound of 60 s per evaluation, every "
                     "query, the sides ours,libxml2,pugixml; NAME one of the queries, A1 to "
                     "E8)\n");
        return 2;
    }
    xmlInitParser();
    const std::string bytes = bench_support::makeXMarkDocument(scale);
    std::printf("xmark document: scale %g, %zu bytes\n", scale, bytes.size());

    // Per peer and query, our time over the peer's in each run; whether a
    // side was stopped on a query.
    std::vector<std::vector<std::vector<double>>> ratios(
        kSideCount, std::vector<std::vector<double>>(kQueryCount));
    std::vector<std::vector<bool>> stopped(kSideCount, std::vector<bool>(kQueryCount, false));
    std::vector<std::vector<double>> oursByRun;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::vector<double>> figures(kSideCount);
        for (int s = 0; s < kSideCount; ++s) {
            const SideKind kind = static_cast<SideKind>((s + run) % kSideCount);
            if (!sides[kind]) {
                figures[kind].assign(kQueryCount * kFigureCount, 0.0);
                for (std::size_t q = 0; q < kQueryCount; ++q) {
                    figures[kind][q * kFigureCount + kOutcome] = kSkipped;
                }
                continue;
            }
            figures[kind] = forkedside::run("bench_xpath", [&] {
                return measureSide(kind, bytes, chosen, stopped[kind], bound);
            });
        }
        oursByRun.push_back(figures[kOurs]);
        for (std::size_t q = 0; q < kQueryCount; ++q) {
            if (!chosen[q]) {
                continue;
            }
            std::printf("run %d %-4s", run + 1, kQueries[q].name);
            const double* reference = nullptr;
            for (int s = 0; s < kSideCount; ++s) {
                const double* at = &figures[s][q * kFigureCount];
                switch (static_cast<Outcome>(at[kOutcome])) {
                    case kSkipped:
                        std::printf(" | %s skipped", kSideNames[s]);
                        continue;
                    case kStopped:
                        std::printf(" | %s stopped at the bound, %u s", kSideNames[s], bound);
                        stopped[s][q] = true;
                        break;
                    case kAnswered:
                        std::printf(" | %s %.4f ms", kSideNames[s], at[kSeconds] * 1e3);
                        if (reference == nullptr) {
                            reference = at;
                        } else if (!sameAnswer(reference, at)) {
                            std::printf("\n");
                            std::fprintf(stderr,
                                         "bench_xpath: the sides disagree on %s: %g (checksum "
                                         "%.0f) against %s's %g (checksum %.0f)\n",
                                         kQueries[q].name, reference[kValue], reference[kChecksum],
                                         kSideNames[s], at[kValue], at[kChecksum]);
                            return 1;
                        }
                        break;
                }
                if (s != kOurs && figures[kOurs][q * kFigureCount + kOutcome] != kSkipped) {
                    ratios[s][q].push_back(figures[kOurs][q * kFigureCount + kSeconds] /
                                           at[kSeconds]);
                }
            }
            if (reference != nullptr) {
                std::printf(" | %s %g\n", reference[kKind] == Answer::kNodes ? "nodes" : "value",
                            reference[kValue]);
            } else {
                std::printf("\n");
            }
        }
    }

    std::vector<std::vector<double>> compile(kSideCount);
    std::vector<double> meanCompile(kSideCount, 0.0);
    for (int s = 0; s < kSideCount; ++s) {
        if (!sides[s]) {
            compile[s].assign(kQueryCount, 0.0);
            continue;
        }
        compile[s] = forkedside::run(
            "bench_xpath", [&] { return measureCompile(static_cast<SideKind>(s), chosen); });
        for (std::size_t q = 0; q < kQueryCount; ++q) {
            meanCompile[s] += compile[s][q];
        }
    }
    const double compiled = static_cast<double>(std::count(chosen.begin(), chosen.end(), true));
    std::printf("compile us per query: ours %.2f libxml2 %.2f pugixml %.2f\n",
                meanCompile[kOurs] / compiled * 1e6, meanCompile[kLibxml2] / compiled * 1e6,
                meanCompile[kPugixml] / compiled * 1e6);

    std::printf("medians over %d runs, ours / peer:\n", runs);
    std::vector<std::vector<double>> medians(kSideCount);
    for (std::size_t q = 0; q < kQueryCount; ++q) {
        for (int s : {kLibxml2, kPugixml}) {
            if (ratios[s][q].empty()) {
                continue;
            }
            const double ratio = forkedside::median(ratios[s][q]);
            medians[s].push_back(ratio);
            const char* suffix = s == kPugixml ? "-pugixml" : "";
            if (stopped[s][q] || stopped[kOurs][q]) {
                std::printf(
                    "note xpath-%s%s: %s stopped at the bound of %u s, so the ratio is "
                    "%s bound\n",
                    kQueries[q].name, suffix, stopped[kOurs][q] ? "ours" : kSideNames[s], bound,
                    stopped[kOurs][q] ? "a lower" : "an upper");
            }
            std::printf("ratio xpath-%s%s xmark %.4f\n", kQueries[q].name, suffix, ratio);
        }
    }
    if (!medians[kLibxml2].empty()) {
        std::printf("ratio xpath-geomean xmark %.4f\n", geometricMean(medians[kLibxml2]));
    }
    if (!medians[kPugixml].empty()) {
        std::printf("ratio xpath-geomean-pugixml xmark %.4f\n", geometricMean(medians[kPugixml]));
    }
    if (sides[kOurs] && sides[kLibxml2]) {
        std::printf("ratio xpath-compile - %.4f\n", meanCompile[kOurs] / meanCompile[kLibxml2]);
    }
    if (sides[kOurs]) {
        // Mapping mode with the liaison's support over build mode, each the
        // median over the runs; both must give the same answers.
        std::vector<std::vector<double>> mapping(kQueryCount);
        std::vector<bool> mappingStopped(kQueryCount, false);
        for (int run = 0; run < runs; ++run) {
            const std::vector<double> figures = forkedside::run("bench_xpath", [&] {
                return measureSide(kOurs, bytes, chosen, mappingStopped, bound, true);
            });
            for (std::size_t q = 0; q < kQueryCount; ++q) {
                const double* at = &figures[q * kFigureCount];
                const double* build = &oursByRun[static_cast<std::size_t>(run)][q * kFigureCount];
                if (at[kOutcome] == kSkipped || build[kOutcome] != kAnswered) {
                    continue;
                }
                if (at[kOutcome] == kStopped) {
                    mappingStopped[q] = true;
                } else if (!sameAnswer(at, build)) {
                    std::fprintf(stderr, "bench_xpath: mapping mode disagrees on %s\n",
                                 kQueries[q].name);
                    return 1;
                }
                mapping[q].push_back(at[kSeconds] / build[kSeconds]);
            }
        }
        for (std::size_t q = 0; q < kQueryCount; ++q) {
            if (mapping[q].empty()) {
                continue;
            }
            if (mappingStopped[q]) {
                std::printf(
                    "note xpath-mapping-%s: stopped at the bound of %u s, so the ratio is "
                    "a lower bound\n",
                    kQueries[q].name, bound);
            }
            std::printf("ratio xpath-mapping-%s xmark %.4f\n", kQueries[q].name,
                        forkedside::median(mapping[q]));
        }
        // Typed over node-set form, each the median over the runs.
        std::vector<std::vector<double>> typed(kTypedCount);
        for (int run = 0; run < runs; ++run) {
            const std::vector<double> figures =
                forkedside::run("bench_xpath", [&] { return measureTyped(bytes, chosen); });
            for (std::size_t t = 0; t < kTypedCount; ++t) {
                if (figures[t] > 0.0) {
                    typed[t].push_back(figures[t]);
                }
            }
        }
        for (std::size_t t = 0; t < kTypedCount; ++t) {
            if (!typed[t].empty()) {
                std::printf("ratio xpath-%s-%s xmark %.4f\n", kTypedQueries[t].form,
                            kTypedQueries[t].query, forkedside::median(typed[t]));
            }
        }
    }
    xmlCleanupParser();
    return 0;
}
