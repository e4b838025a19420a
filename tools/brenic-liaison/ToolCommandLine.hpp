#pragma once

// ToolCommandLine: the tool's command line, read into ToolOptions.
//
// Options may stand before or after the command and between the files, as
// "--name value" or "--name=value"; "--" ends the options, so that a file
// whose name starts with "-" can be named. One table lists every option:
// its value, the commands it applies to and its help text; the parse and
// the --help text are both made from it. An option given to a command it
// does not apply to is a usage error that names the commands that take it.
// For xpath the first word after the command is the EXPRESSION, which may
// start with a single "-" ("-1 div 0"); for transform it is the STYLESHEET,
// unless --pi is given. "-o" is transform's --output, as xsltproc has it.
//
// Every argument must be UTF-8: one that is not is a usage error that shows
// it with its bytes escaped.
//
// Thread-safety: plain functions over their arguments.

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

enum class ToolCommand { Outline, Canonical, Check, Sax, Stats, XPath, Transform };

enum class ToolBridgeMode { Build, Mapping, ThreadSafe };

// What check requires of a document.
enum class ToolCheckLevel {
    // Well-formed, and valid when it has a DTD that can be read and that
    // declares elements.
    Auto,
    // Well-formed and valid; a document without a DTD is not valid.
    Validate,
    // Well-formed; no validation.
    WellFormed
};

enum class ToolExternal { None, Dtd, All };

// How parse messages are written: "FILE:LINE:COLUMN: fatal error: MESSAGE"
// (Gnu), or as the liaison words them (Classic).
enum class ToolMessageFormat { Gnu, Classic };

enum class ToolXPathOutput { Nodes, Count, String };

// The xpath command's own options.
struct ToolXPathOptions {
    std::vector<std::pair<std::string, std::string>> namespaces;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string context;
    bool contextGiven = false;
    ToolXPathOutput output = ToolXPathOutput::Nodes;
    bool outputGiven = false;
    // Each evaluation ends, as an expression error, past this many steps
    // (0: no bound).
    std::uint64_t maxSteps = 0;
    std::string expression;
};

// The transform command's own options.
struct ToolTransformOptions {
    // --param NAME=XPATH and --stringparam NAME=STRING, in order.
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::pair<std::string, std::string>> stringParams;
    // -o FILE, or DIR/ for one file per input; empty for standard output.
    std::string output;
    // --pi: each input names its stylesheet; there is no STYLESHEET.
    bool fromPI = false;
    std::string initialMode;
    // STYLESHEET, or FILE#ID.
    std::string stylesheet;
};

struct ToolOptions {
    ToolCommand command = ToolCommand::Outline;
    ToolBridgeMode mode = ToolBridgeMode::Build;
    bool modeGiven = false;
    unsigned int threads = 1;
    bool threadsGiven = false;
    bool namespaces = true;
    // outline, canonical, stats: validate while parsing.
    bool validate = false;
    ToolCheckLevel checkLevel = ToolCheckLevel::Auto;
    ToolExternal external = ToolExternal::Dtd;
    bool catalogs = true;
    // Warnings and errors shown per document; the rest are counted.
    unsigned long maxMessages = 100;
    ToolMessageFormat messageFormat = ToolMessageFormat::Gnu;
    ToolXPathOptions xpath;
    ToolTransformOptions transform;
    std::vector<std::string> files;
};

class ToolCommandLine {
public:
    // Reads the arguments into `options`. Returns -1 when the command is to
    // run, or the exit status to end with at once: 0 after --help or
    // --version (their text written to `out`), 2 after a usage error
    // (explained on `err`).
    static int parse(int argc, const char* const* argv, ToolOptions& options, std::ostream& out,
                     std::ostream& err);

    static const char* commandName(ToolCommand command);
    static const char* modeName(ToolBridgeMode mode);
    static const char* externalName(ToolExternal external);
};
