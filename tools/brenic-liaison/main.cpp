// brenic-liaison: the parser liaison's own tool. It parses a document
// through BrenicParserLiaison and shows it the way a document processor
// meets it: through the node interface, in the bridge mode chosen.
//
//   brenic-liaison COMMAND [OPTIONS] FILE      (FILE "-" reads standard input)
//
// Commands: outline, canonical, check, sax, stats (see usage() below).
// Parse messages are the liaison's own one-line messages: on standard error
// for every command but check, which prints them on standard output before
// its summary.
//
// Exit status: 0 on success; 1 on a document error (a fatal error, or an
// error reported by a validating parse); 2 on a usage error.

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/StdInInputSource.hpp"
#include "platform/ovrin/ExecutionContext.hpp"
#include "tools/brenic-liaison/NodeCensus.hpp"
#include "tools/brenic-liaison/OutlinePrinter.hpp"
#include "tools/brenic-liaison/SaxEventPrinter.hpp"
#include "tools/brenic-liaison/ToolParserLiaison.hpp"
#include "tools/xmlconf/NodeCanonicalWriter.hpp"

namespace {

constexpr int s_exitSuccess = 0;
constexpr int s_exitDocumentError = 1;
constexpr int s_exitUsageError = 2;

const char s_usage[] =
    "usage: brenic-liaison COMMAND [OPTIONS] FILE\n"
    "\n"
    "Parses FILE (\"-\" for standard input) through the parser liaison and shows\n"
    "the document through the node interface.\n"
    "\n"
    "commands:\n"
    "  outline    the tree: one node a line with its document-order index, kind,\n"
    "             name, namespace URI, attributes (defaulted ones marked) and text\n"
    "  canonical  the document's canonical form, written through the node interface\n"
    "  check      parse with validation; every warning and error as the liaison\n"
    "             reports it, then a one-line summary\n"
    "  sax        the SAX events of the liaison's SAX parse, one a line\n"
    "  stats      parse, bridge build and traversal times, nodes by kind, memory\n"
    "\n"
    "options:\n"
    "  --mode build|mapping|thread-safe\n"
    "                   how the bridge document is made (default build): the whole\n"
    "                   bridge tree at once and numbered, bridge nodes made as they\n"
    "                   are reached, or built for reading from several threads\n"
    "  --threads N      stats: N threads traverse the one document (thread-safe mode)\n"
    "  --no-namespaces  parse without namespace processing\n"
    "  --validate       validate against the document's DTD\n"
    "  --help           this text\n"
    "\n"
    "exit status: 0 success, 1 document error, 2 usage error\n";

enum class Command { OUTLINE, CANONICAL, CHECK, SAX, STATS };
enum class Mode { BUILD, MAPPING, THREAD_SAFE };

struct Options {
    Command command = Command::OUTLINE;
    Mode mode = Mode::BUILD;
    unsigned int threads = 1;
    bool threadsGiven = false;
    bool namespaces = true;
    bool validate = false;
    std::string file;
};

int usageError(const std::string& problem) {
    std::cerr << "brenic-liaison: " << problem << "\n"
              << "(brenic-liaison --help tells the commands and options)\n";
    return s_exitUsageError;
}

// Reads the command line into `options`; returns -1 to go on, or the exit
// status to end with.
int parseCommandLine(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << s_usage;
            return s_exitSuccess;
        }
    }
    if (argc < 2) {
        return usageError("no command given");
    }
    const std::string command = argv[1];
    if (command == "outline") {
        options.command = Command::OUTLINE;
    } else if (command == "canonical") {
        options.command = Command::CANONICAL;
    } else if (command == "check") {
        options.command = Command::CHECK;
        options.validate = true;
    } else if (command == "sax") {
        options.command = Command::SAX;
    } else if (command == "stats") {
        options.command = Command::STATS;
    } else {
        return usageError("unknown command \"" + command + "\"");
    }
    bool fileGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mode") {
            if (i + 1 >= argc) {
                return usageError("--mode needs build, mapping or thread-safe");
            }
            const std::string mode = argv[++i];
            if (mode == "build") {
                options.mode = Mode::BUILD;
            } else if (mode == "mapping") {
                options.mode = Mode::MAPPING;
            } else if (mode == "thread-safe") {
                options.mode = Mode::THREAD_SAFE;
            } else {
                return usageError("unknown mode \"" + mode + "\"");
            }
        } else if (arg == "--threads") {
            const char* text = i + 1 < argc ? argv[++i] : "";
            char* end = nullptr;
            const long value = std::strtol(text, &end, 10);
            if (end == text || *end != '\0' || value < 1 || value > 256) {
                return usageError("--threads needs a number from 1 to 256");
            }
            options.threads = static_cast<unsigned int>(value);
            options.threadsGiven = true;
        } else if (arg == "--no-namespaces") {
            options.namespaces = false;
        } else if (arg == "--validate") {
            options.validate = true;
        } else if (arg != "-" && arg[0] == '-') {
            return usageError("unknown option \"" + arg + "\"");
        } else if (fileGiven) {
            return usageError("more than one FILE given");
        } else {
            options.file = arg;
            fileGiven = true;
        }
    }
    if (!fileGiven) {
        return usageError("no FILE given");
    }
    if (options.threadsGiven && options.command != Command::STATS) {
        return usageError("--threads belongs to stats");
    }
    if (options.threads > 1 && options.mode != Mode::THREAD_SAFE) {
        return usageError("--threads above 1 needs --mode thread-safe");
    }
    if (options.command == Command::SAX && (options.validate || !options.namespaces)) {
        return usageError("the liaison's SAX parse never validates nor processes namespaces");
    }
    return -1;
}

std::unique_ptr<InputSource> makeSource(const std::string& file) {
    if (file == "-") {
        return std::make_unique<StdInInputSource>();
    }
    const std::u16string path = OvrinDOMString::fromUTF8(file).c_str();
    return std::make_unique<LocalFileInputSource>(path.c_str());
}

void configure(ToolParserLiaison& liaison, const Options& options) {
    // The tool reads the external DTD subset and parameter entities, so
    // that declared defaults and entities show; the parser reads a
    // parameter entity only between declarations, and no general entity.
    liaison.setExternalLoading(ExternalLoading::DtdAndParameterEntities);
    liaison.setUseValidation(options.validate);
    liaison.setDoNamespaces(options.namespaces);
    switch (options.mode) {
        case Mode::BUILD:
            liaison.setBuildBridgeNodes(true);
            break;
        case Mode::MAPPING:
            liaison.setBuildBridgeNodes(false);
            break;
        case Mode::THREAD_SAFE:
            liaison.setThreadSafe(true);
            break;
    }
}

const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::BUILD:
            return "build";
        case Mode::MAPPING:
            return "mapping";
        case Mode::THREAD_SAFE:
            return "thread-safe";
    }
    return "";
}

// Prints each of the liaison's messages on a line of standard output.
class PrintingExecutionContext : public ExecutionContext {
public:
    void reportMessage(const OvrinDOMString& message, const OvrinNode*, const OvrinNode*) override {
        std::cout << message << '\n';
    }
};

std::string plural(unsigned int n, const char* word) {
    return std::to_string(n) + ' ' + word + (n == 1 ? "" : "s");
}

int runCheck(ToolParserLiaison& liaison, const InputSource& source) {
    PrintingExecutionContext context;
    liaison.setExecutionContext(context);
    bool wellFormed = true;
    try {
        wellFormed = liaison.parseXMLStream(source, OvrinDOMString()) != nullptr;
    } catch (const SAXParseException&) {
        // Already reported through the execution context.
        wellFormed = false;
    }
    const unsigned int errors = liaison.getErrorCount();
    const char* verdict =
        !wellFormed ? "not well-formed" : (errors > 0 ? "well-formed, not valid" : "valid");
    std::cout << verdict << ": " << plural(liaison.getWarningCount(), "warning") << ", "
              << plural(errors, "error") << ", "
              << plural(liaison.getFatalErrorCount(), "fatal error") << '\n';
    return wellFormed && errors == 0 ? s_exitSuccess : s_exitDocumentError;
}

double millisecondsBetween(ToolParserLiaison::Clock::time_point from,
                           ToolParserLiaison::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Heap bytes in use (arena chunks and mapped chunks), as the C library
// counts them.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// How much the heap grew from `before` to `after` (0 if it shrank).
std::size_t grownBy(std::size_t after, std::size_t before) {
    return after > before ? after - before : 0;
}

std::string megabytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

std::string milliseconds(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

int runStats(ToolParserLiaison& liaison, const InputSource& source, const Options& options) {
    using Clock = ToolParserLiaison::Clock;
    const std::size_t heapBefore = heapInUse();
    const Clock::time_point parseStart = Clock::now();
    const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
    if (document == nullptr) {
        return s_exitDocumentError;
    }
    const std::size_t heapParsed = heapInUse();

    // Every thread traverses the whole document; in mapping mode a second
    // traversal shows navigation once the bridge nodes exist.
    std::vector<std::unique_ptr<NodeCensus>> censuses(options.threads);
    const Clock::time_point walkStart = Clock::now();
    if (options.threads == 1) {
        censuses[0] = std::make_unique<NodeCensus>(*document);
    } else {
        std::vector<std::thread> threads;
        for (unsigned int t = 0; t < options.threads; ++t) {
            threads.emplace_back([&censuses, document, t] {
                censuses[t] = std::make_unique<NodeCensus>(*document);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    const Clock::time_point walkEnd = Clock::now();
    const std::size_t heapWalked = heapInUse();
    const NodeCensus again(*document);
    const Clock::time_point againEnd = Clock::now();

    for (const auto& census : censuses) {
        if (census->total() != again.total() || census->checksum() != again.checksum()) {
            std::cerr << "brenic-liaison: the traversals disagree\n";
            return s_exitDocumentError;
        }
    }
    std::cout << "mode: " << modeName(options.mode) << '\n';
    std::cout << "parse: "
              << milliseconds(millisecondsBetween(parseStart, liaison.getBridgeStart())) << '\n';
    std::cout << "bridge build: "
              << milliseconds(millisecondsBetween(liaison.getBridgeStart(), liaison.getBridgeEnd()))
              << '\n';
    std::cout << "traversal: " << milliseconds(millisecondsBetween(walkStart, walkEnd));
    if (options.threads > 1) {
        std::cout << " (" << options.threads << " threads at once, each the whole document)";
    }
    std::cout << '\n';
    std::cout << "traversal again: " << milliseconds(millisecondsBetween(walkEnd, againEnd))
              << '\n';
    std::cout << "nodes: " << again.total() << " (" << again.describe() << ")\n";
    std::cout << "memory held: " << megabytes(grownBy(heapParsed, heapBefore))
              << " after the parse, " << megabytes(grownBy(heapWalked, heapBefore))
              << " after the traversal\n";
    return s_exitSuccess;
}

int run(const Options& options) {
    const std::unique_ptr<InputSource> source = makeSource(options.file);
    ToolParserLiaison liaison;
    configure(liaison, options);
    if (options.command == Command::CHECK) {
        return runCheck(liaison, *source);
    }
    try {
        if (options.command == Command::SAX) {
            SaxEventPrinter printer(std::cout);
            liaison.parseXMLStream(*source, printer, OvrinDOMString());
        } else if (options.command == Command::STATS) {
            const int status = runStats(liaison, *source, options);
            if (status != s_exitSuccess) {
                return status;
            }
        } else {
            const OvrinDocument* document = liaison.parseXMLStream(*source, OvrinDOMString());
            if (document == nullptr) {
                return s_exitDocumentError;
            }
            if (options.command == Command::OUTLINE) {
                OutlinePrinter::print(std::cout, *document);
            } else {
                std::cout << NodeCanonicalWriter::write(document);
            }
        }
    } catch (const SAXParseException&) {
        // The liaison has reported it on standard error.
        return s_exitDocumentError;
    }
    const bool errors = liaison.getErrorCount() > 0 || liaison.getFatalErrorCount() > 0;
    return errors ? s_exitDocumentError : s_exitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int status = parseCommandLine(argc, argv, options);
    if (status >= 0) {
        return status;
    }
    try {
        const int result = run(options);
        std::cout.flush();
        return result;
    } catch (const OvrinDOMException& e) {
        std::cerr << "brenic-liaison: node interface exception " << e.getExceptionCode() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "brenic-liaison: " << e.what() << '\n';
    }
    return s_exitDocumentError;
}
