// brenic-liaison: the parser liaison's own tool. It parses documents
// through BrenicParserLiaison and shows them the way a document processor
// meets them: through the node interface, in the bridge mode chosen.
//
//   brenic-liaison [OPTIONS] COMMAND [OPTIONS] FILE...   (FILE "-" reads standard input)
//
// Commands: outline, canonical, check, sax, stats, xpath (XPathCommand) and
// transform (TransformCommand);
// ToolCommandLine reads the options. Every parse message goes to standard
// error (ToolDiagnostics), the results and check's verdict to standard
// output.
//
// Exit status: 0 on success; 1 on a fatal parse error, a FILE that cannot
// be read (for check: a verdict the options do not accept) or when the
// output cannot be written; 2 on a usage error, or an error in an xpath
// expression. With several files, the worst of their statuses.

#include <malloc.h>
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
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "platform/brenic/CatalogEntityResolver.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "tools/brenic-liaison/DoctypeProbe.hpp"
#include "tools/brenic-liaison/NodeCensus.hpp"
#include "tools/brenic-liaison/OutlinePrinter.hpp"
#include "tools/brenic-liaison/ProgressLine.hpp"
#include "tools/brenic-liaison/SaxEventPrinter.hpp"
#include "tools/brenic-liaison/ToolCommandLine.hpp"
#include "tools/brenic-liaison/ToolDiagnostics.hpp"
#include "tools/brenic-liaison/ToolInput.hpp"
#include "tools/brenic-liaison/ToolParserLiaison.hpp"
#include "tools/brenic-liaison/TransformCommand.hpp"
#include "tools/brenic-liaison/XPathCommand.hpp"
#include "tools/xmlconf/NodeCanonicalWriter.hpp"

namespace {

constexpr int s_exitSuccess = 0;
constexpr int s_exitDocumentError = 1;
constexpr int s_exitUsageError = 2;

// The input read through the progress line when the line is shown (null
// when it is not); the line clears itself before each message.
std::unique_ptr<InputSource> watched(const ToolInput& input, ToolParserLiaison& liaison,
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

// Why check does not judge the validity of a document with this DOCTYPE,
// or "" when it does: a DTD it was told not to read, or one that declares
// no elements (nothing a document could be valid against).
std::string validityNotChecked(const DoctypeFacts& doctype, const ToolOptions& options) {
    if (doctype.externalSubset && options.external == ToolExternal::None) {
        return "the DTD was not read (--external none)";
    }
    if (!doctype.externalSubset && !doctype.internalDeclaresElements) {
        return "no element declarations";
    }
    return std::string();
}

DoctypeFacts probeDoctype(const ToolInput& input) {
    if (input.fromStdin) {
        std::istringstream head(input.text);
        return DoctypeProbe::probe(head);
    }
    std::ifstream head(input.name, std::ios::binary);
    return DoctypeProbe::probe(head);
}

// check's verdict line: the verdict, then the message counts.
void printVerdict(const std::string& verdict, const ToolParserLiaison* liaison) {
    std::cout << verdict << ": " << ToolDiagnostics::counts(liaison) << '\n';
}

// One parse for check, its messages through `diagnostics`; true when the
// document is well-formed.
bool checkParse(const ToolOptions& options, const ToolInput& input, ToolDiagnostics& diagnostics,
                EntityResolver* resolver, bool validate, ToolParserLiaison& liaison) {
    liaison.configure(options, validate, resolver);
    // The verdict needs no bridge nodes: none is built.
    liaison.setBuildBridgeNodes(false);
    diagnostics.attach(liaison);
    ProgressLine progress(std::cerr, standardErrorIsTerminal(), input.name, input.size);
    const std::unique_ptr<InputSource> counted = watched(input, liaison, progress);
    bool wellFormed = true;
    try {
        wellFormed =
            liaison.parseXMLStream(counted ? *counted : *input.source, OvrinDOMString()) != nullptr;
    } catch (const SAXParseException&) {
        // Already reported.
        wellFormed = false;
    }
    progress.clear();
    return wellFormed;
}

int runCheck(const ToolOptions& options, const ToolInput& input, ToolDiagnostics& diagnostics,
             EntityResolver* resolver) {
    bool validate = options.checkLevel == ToolCheckLevel::Validate;
    std::string notChecked;
    // Whether the DTD to be read declares elements only the parse can tell
    // (the external subset and parameter entities are read by the parser):
    // until it ends, its messages are held.
    bool declarationsUnknown = false;
    if (options.checkLevel == ToolCheckLevel::Auto) {
        const DoctypeFacts doctype = probeDoctype(input);
        if (doctype.present) {
            notChecked = validityNotChecked(doctype, options);
            validate = notChecked.empty();
            declarationsUnknown = validate;
        }
    }
    auto liaison = std::make_unique<ToolParserLiaison>();
    if (declarationsUnknown) {
        diagnostics.hold();
    }
    bool wellFormed = checkParse(options, input, diagnostics, resolver, validate, *liaison);
    if (declarationsUnknown && !liaison->getLastParseSawElementDeclaration() &&
        !liaison->getLastParseLeftDtdPartUnread()) {
        // The DTD, read whole, declares no element: its validity errors
        // judge nothing (a DTD partly unread still makes the document
        // invalid). The document is parsed again without validation, and
        // the messages are those of that parse.
        diagnostics.discard();
        notChecked = "no element declarations";
        validate = false;
        liaison = std::make_unique<ToolParserLiaison>();
        wellFormed = checkParse(options, input, diagnostics, resolver, validate, *liaison);
    } else if (declarationsUnknown) {
        diagnostics.release();
    }
    diagnostics.leftOut(*liaison);
    const unsigned int errors = liaison->getErrorCount();
    const std::string verdict = !wellFormed ? "not well-formed"
                                : !notChecked.empty()
                                    ? "well-formed; validity not checked: " + notChecked
                                : !validate  ? "well-formed"
                                : errors > 0 ? "well-formed, not valid"
                                             : "well-formed, valid";
    printVerdict(verdict, liaison.get());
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

// outline, canonical, sax, stats, xpath over one file: 1 only for a fatal
// error (xpath: for any error), 2 for an error in an xpath expression.
int runDocumentCommand(const ToolOptions& options, const ToolInput& input,
                       ToolDiagnostics& diagnostics, EntityResolver* resolver,
                       const XPathCommand* xpath) {
    ToolParserLiaison liaison;
    liaison.configure(options, options.validate && options.command != ToolCommand::Sax, resolver);
    diagnostics.attach(liaison);
    // The SAX events are printed while the input is read: no progress line
    // between them.
    ProgressLine progress(std::cerr,
                          standardErrorIsTerminal() && options.command != ToolCommand::Sax,
                          input.name, input.size);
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
            case ToolCommand::Canonical:
            case ToolCommand::XPath: {
                const OvrinDocument* document = liaison.parseXMLStream(source, OvrinDOMString());
                progress.clear();
                if (document == nullptr) {
                    status = s_exitDocumentError;
                } else if (options.command == ToolCommand::Outline) {
                    OutlinePrinter::print(std::cout, *document);
                } else if (options.command == ToolCommand::Canonical) {
                    std::cout << NodeCanonicalWriter::write(document);
                } else if (liaison.getErrorCount() > 0) {
                    // An expression over a document with errors would
                    // answer for a document that is not the one written.
                    status = s_exitDocumentError;
                } else {
                    status = xpath->evaluate(*document);
                }
                break;
            }
            case ToolCommand::Check:
            case ToolCommand::Transform:
                // Run elsewhere (runCheck, TransformCommand).
                break;
        }
    } catch (const SAXParseException&) {
        // Already reported.
        status = s_exitDocumentError;
    }
    progress.clear();
    diagnostics.leftOut(liaison);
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

int runFile(const ToolOptions& options, const std::string& file, EntityResolver* resolver,
            const XPathCommand* xpath) {
    try {
        const bool check = options.command == ToolCommand::Check;
        const ToolInput input = ToolInput::open(file, check);
        ToolDiagnostics diagnostics(options, input, std::cerr);
        if (!input.problem.empty()) {
            diagnostics.cannotRead();
            if (check) {
                printVerdict("cannot read", nullptr);
            }
            return s_exitDocumentError;
        }
        if (check) {
            return runCheck(options, input, diagnostics, resolver);
        }
        return runDocumentCommand(options, input, diagnostics, resolver, xpath);
    } catch (const OvrinDOMException& e) {
        std::cerr << "brenic-liaison: node interface exception " << e.getExceptionCode() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "brenic-liaison: " << e.what() << '\n';
    }
    return s_exitDocumentError;
}

}  // namespace

int main(int argc, char** argv) {
    ToolOptions options;
    const int status = ToolCommandLine::parse(argc, argv, options, std::cout, std::cerr);
    if (status >= 0) {
        return outputWritten() ? status : s_exitDocumentError;
    }
    // The expressions are compiled before any document is read.
    std::unique_ptr<XPathCommand> xpath;
    if (options.command == ToolCommand::XPath) {
        xpath = std::make_unique<XPathCommand>(options.xpath);
        if (!xpath->compileExpressions()) {
            return s_exitUsageError;
        }
    }
    // The system's catalogs, read once for every file.
    std::unique_ptr<CatalogEntityResolver> catalogs;
    if (options.catalogs) {
        catalogs = std::make_unique<CatalogEntityResolver>();
    }
    if (options.command == ToolCommand::Transform) {
        const int transformed = TransformCommand::run(options, catalogs.get());
        return outputWritten() ? transformed : s_exitDocumentError;
    }
    const bool several = options.files.size() > 1;
    int worst = s_exitSuccess;
    for (const std::string& file : options.files) {
        if (several) {
            std::cout << "==> " << file << " <==\n";
        }
        worst = std::max(worst, runFile(options, file, catalogs.get(), xpath.get()));
        if (!outputWritten()) {
            return s_exitDocumentError;
        }
    }
    return worst;
}
