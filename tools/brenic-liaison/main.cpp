// brenic-liaison: the parser liaison's own tool. It parses documents
// through BrenicParserLiaison and shows them the way a document processor
// meets them: through the node interface, in the bridge mode chosen.
//
//   brenic-liaison [OPTIONS] COMMAND [OPTIONS] FILE...   (FILE "-" reads standard input)
//
// Commands: outline, canonical, check, sax, stats (see ToolCommandLine),
// xpath (XPathCommand) and transform (TransformCommand), which read their
// own options.
// Parse messages are the liaison's own one-line messages: on standard error
// for every command but check, which prints them on standard output, each
// with its source line and a caret, before its verdict.
//
// Exit status: 0 on success; 1 on a fatal parse error (for check: a verdict
// the options do not accept) or when the output cannot be written; 2 on a
// usage error. With several files, the worst of their statuses.

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "platform/brenic/CatalogEntityResolver.hpp"
#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/StdInInputSource.hpp"
#include "platform/ovrin/ExecutionContext.hpp"
#include "tools/brenic-liaison/DoctypeProbe.hpp"
#include "tools/brenic-liaison/NodeCensus.hpp"
#include "tools/brenic-liaison/OutlinePrinter.hpp"
#include "tools/brenic-liaison/ProgressLine.hpp"
#include "tools/brenic-liaison/SaxEventPrinter.hpp"
#include "tools/brenic-liaison/SourceExcerpt.hpp"
#include "tools/brenic-liaison/ToolCommandLine.hpp"
#include "tools/brenic-liaison/ToolParserLiaison.hpp"
#include "tools/brenic-liaison/TransformCommand.hpp"
#include "tools/brenic-liaison/XPathCommand.hpp"
#include "tools/xmlconf/NodeCanonicalWriter.hpp"

namespace {

constexpr int s_exitSuccess = 0;
constexpr int s_exitDocumentError = 1;

// The system id the library gives standard input.
const char s_stdinId[] = "stdin";

// One FILE of the command line, ready to parse.
struct Input {
    std::unique_ptr<InputSource> source;
    // Standard input read whole (check reads it twice: the probe, then the
    // parse, and once more for the source lines).
    std::string text;
    bool fromStdin = false;
    // The size in bytes, when it is known (a regular file), else 0.
    std::uint64_t size = 0;
};

std::uint64_t regularFileSize(int descriptor, const std::string& path) {
    struct stat status {};
    const int result = path.empty() ? fstat(descriptor, &status) : stat(path.c_str(), &status);
    return result == 0 && S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
}

Input openInput(const std::string& file, bool readWhole) {
    Input input;
    if (file != "-") {
        const std::u16string path = OvrinDOMString::fromUTF8(file).c_str();
        input.source = std::make_unique<LocalFileInputSource>(path.c_str());
        input.size = regularFileSize(-1, file);
        return input;
    }
    input.fromStdin = true;
    if (!readWhole) {
        input.source = std::make_unique<StdInInputSource>();
        input.size = regularFileSize(STDIN_FILENO, std::string());
        return input;
    }
    input.text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    input.source = std::make_unique<MemBufInputSource>(
        reinterpret_cast<const unsigned char*>(input.text.data()), input.text.size(), u"stdin");
    input.size = input.text.size();
    return input;
}

// The input read through the progress line when the line is shown (null
// when it is not); the line clears itself before each message.
std::unique_ptr<InputSource> watched(const Input& input, ToolParserLiaison& liaison,
                                     ProgressLine& progress) {
    if (!progress.isShown()) {
        return nullptr;
    }
    liaison.setBeforeReport([&progress] { progress.clear(); });
    liaison.setOnBridgeStart([&progress] { progress.stage("building the bridge document"); });
    return ProgressLine::counting(*input.source, progress);
}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

ExternalLoading loadingOf(ToolExternal external) {
    switch (external) {
        case ToolExternal::None:
            return ExternalLoading::None;
        case ToolExternal::Dtd:
            return ExternalLoading::DtdAndParameterEntities;
        case ToolExternal::All:
            return ExternalLoading::AllLocal;
    }
    return ExternalLoading::None;
}

// --external sets the level explicitly: by default the tool reads the
// external DTD subset and parameter entities (a parameter entity only
// between declarations), so that declared defaults and entities show.
void configure(ToolParserLiaison& liaison, const ToolOptions& options, bool validate,
               EntityResolver* resolver) {
    liaison.setEntityResolver(resolver);
    liaison.setUseValidation(validate);
    liaison.setDoNamespaces(options.namespaces);
    liaison.setExternalLoading(loadingOf(options.external));
    liaison.setMaxMessages(options.maxMessages);
    switch (options.mode) {
        case ToolBridgeMode::Build:
            liaison.setBuildBridgeNodes(true);
            break;
        case ToolBridgeMode::Mapping:
            liaison.setBuildBridgeNodes(false);
            break;
        case ToolBridgeMode::ThreadSafe:
            liaison.setThreadSafe(true);
            break;
    }
}

std::string plural(unsigned long n, const char* word) {
    return std::to_string(n) + ' ' + word + (n == 1 ? "" : "s");
}

// The line that stands for the warnings and errors --max-messages held back.
void reportLeftOut(std::ostream& out, const ToolParserLiaison& liaison,
                   const ToolOptions& options) {
    if (liaison.getLeftOutCount() > 0) {
        out << plural(liaison.getLeftOutCount(), "more message") << " left out (--max-messages "
            << options.maxMessages << ")\n";
    }
}

// Prints each of the liaison's messages on a line of standard output.
class PrintingExecutionContext : public ExecutionContext {
public:
    void reportMessage(const OvrinDOMString& message, const OvrinNode*, const OvrinNode*) override {
        std::cout << message << '\n';
    }
};

int runCheck(const ToolOptions& options, const std::string& file, EntityResolver* resolver) {
    Input input = openInput(file, true);
    bool validate = options.checkLevel == ToolCheckLevel::Validate;
    if (options.checkLevel == ToolCheckLevel::Auto) {
        if (input.fromStdin) {
            std::istringstream head(input.text);
            validate = DoctypeProbe::hasDoctype(head);
        } else if (input.size > 0) {
            // Only a regular file: the parse refuses anything else, and a
            // FIFO read here would be read no more.
            std::ifstream head(file, std::ios::binary);
            validate = DoctypeProbe::hasDoctype(head);
        }
    }
    ToolParserLiaison liaison;
    configure(liaison, options, validate, resolver);
    // The verdict needs no bridge nodes: none is built.
    liaison.setBuildBridgeNodes(false);
    PrintingExecutionContext context;
    liaison.setExecutionContext(context);
    SourceExcerpt excerpts;
    if (input.fromStdin) {
        excerpts.addText(s_stdinId, input.text);
    }
    liaison.setFollower([&excerpts](const SAXParseException& e) {
        const DOMChar* id = e.getSystemId();
        std::string source;
        std::string caret;
        if (id != nullptr && excerpts.excerpt(OvrinDOMString(id).toUTF8(), e.getLineNumber(),
                                              e.getColumnNumber(), source, caret)) {
            std::cout << source << '\n' << caret << '\n';
        }
    });
    ProgressLine progress(std::cerr, standardErrorIsTerminal(), file, input.size);
    const std::unique_ptr<InputSource> counted = watched(input, liaison, progress);
    bool wellFormed = true;
    try {
        wellFormed =
            liaison.parseXMLStream(counted ? *counted : *input.source, OvrinDOMString()) != nullptr;
    } catch (const SAXParseException&) {
        // Already reported through the execution context.
        wellFormed = false;
    }
    progress.clear();
    reportLeftOut(std::cout, liaison, options);
    const unsigned int errors = liaison.getErrorCount();
    const char* verdict = !wellFormed  ? "not well-formed"
                          : !validate  ? "well-formed"
                          : errors > 0 ? "well-formed, not valid"
                                       : "well-formed, valid";
    std::cout << verdict << ": " << plural(liaison.getWarningCount(), "warning") << ", "
              << plural(errors, "error") << ", "
              << plural(liaison.getFatalErrorCount(), "fatal error") << '\n';
    const bool accepted = wellFormed && (!validate || errors == 0);
    return accepted ? s_exitSuccess : s_exitDocumentError;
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

int runStats(ToolParserLiaison& liaison, const InputSource& source, const ToolOptions& options,
             ProgressLine& progress) {
    using Clock = ToolParserLiaison::Clock;
    const std::size_t heapBefore = heapInUse();
    const Clock::time_point parseStart = Clock::now();
    const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
    progress.clear();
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
    std::cout << "mode: " << ToolCommandLine::modeName(options.mode) << '\n';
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

// outline, canonical, sax, stats over one file: 1 only for a fatal error.
int runDocumentCommand(const ToolOptions& options, const std::string& file,
                       EntityResolver* resolver) {
    const Input input = openInput(file, false);
    ToolParserLiaison liaison;
    configure(liaison, options, options.validate && options.command != ToolCommand::Sax, resolver);
    // The SAX events are printed while the input is read: no progress line
    // between them.
    ProgressLine progress(std::cerr,
                          standardErrorIsTerminal() && options.command != ToolCommand::Sax, file,
                          input.size);
    const std::unique_ptr<InputSource> counted = watched(input, liaison, progress);
    const InputSource& source = counted ? *counted : *input.source;
    int status = s_exitSuccess;
    try {
        switch (options.command) {
            case ToolCommand::Sax: {
                SaxEventPrinter printer(std::cout);
                liaison.parseXMLStream(source, printer, OvrinDOMString());
                break;
            }
            case ToolCommand::Stats:
                status = runStats(liaison, source, options, progress);
                break;
            case ToolCommand::Outline:
            case ToolCommand::Canonical: {
                const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
                progress.clear();
                if (document == nullptr) {
                    status = s_exitDocumentError;
                } else if (options.command == ToolCommand::Outline) {
                    OutlinePrinter::print(std::cout, *document);
                } else {
                    std::cout << NodeCanonicalWriter::write(document);
                }
                break;
            }
            case ToolCommand::Check:
                break;
        }
    } catch (const SAXParseException&) {
        // The liaison has reported it on standard error.
        status = s_exitDocumentError;
    }
    progress.clear();
    reportLeftOut(std::cerr, liaison, options);
    return status;
}

// Flushes standard output; false, with a message on standard error, when
// what was written could not all be written.
bool outputWritten() {
    errno = 0;
    std::cout.flush();
    const bool ok = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!ok) {
        const int error = errno;
        std::cerr << "brenic-liaison: cannot write the output"
                  << (error != 0 ? std::string(": ") + std::strerror(error) : std::string())
                  << '\n';
    }
    return ok;
}

int runFile(const ToolOptions& options, const std::string& file, EntityResolver* resolver) {
    try {
        if (options.command == ToolCommand::Check) {
            return runCheck(options, file, resolver);
        }
        return runDocumentCommand(options, file, resolver);
    } catch (const OvrinDOMException& e) {
        std::cerr << "brenic-liaison: node interface exception " << e.getExceptionCode() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "brenic-liaison: " << e.what() << '\n';
    }
    return s_exitDocumentError;
}

}  // namespace

int main(int argc, char** argv) {
    if (TransformCommand::isCommand(argc, argv)) {
        return TransformCommand::run(argc, argv);
    }
    if (XPathCommand::isCommand(argc, argv)) {
        const int status = XPathCommand::run(argc, argv);
        return outputWritten() ? status : s_exitDocumentError;
    }
    ToolOptions options;
    const int status = ToolCommandLine::parse(argc, argv, options, std::cout, std::cerr);
    if (status >= 0) {
        return outputWritten() ? status : s_exitDocumentError;
    }
    // The system's catalogs, read once for every file.
    std::unique_ptr<CatalogEntityResolver> catalogs;
    if (options.catalogs) {
        catalogs = std::make_unique<CatalogEntityResolver>();
    }
    const bool several = options.files.size() > 1;
    int worst = s_exitSuccess;
    for (const std::string& file : options.files) {
        if (several) {
            std::cout << "==> " << file << " <==\n";
        }
        worst = std::max(worst, runFile(options, file, catalogs.get()));
        if (!outputWritten()) {
            return s_exitDocumentError;
        }
    }
    return worst;
}
