#pragma once

// ToolCommandLine: the tool's command line, read into ToolOptions.
//
// Options may stand before or after the command and between the files, as
// "--name value" or "--name=value"; "--" ends the options, so that a file
// whose name starts with "-" can be named. Each option applies to the
// commands listed in the usage text; one given to a command it does not
// apply to is a usage error that says which commands take it.
//
// Thread-safety: plain functions over their arguments.

#include <ostream>
#include <string>
#include <vector>

enum class ToolCommand { Outline, Canonical, Check, Sax, Stats };

enum class ToolBridgeMode { Build, Mapping, ThreadSafe };

// What check requires of a document.
enum class ToolCheckLevel {
    // Well-formed, and valid when it has a document type declaration.
    Auto,
    // Well-formed and valid; a document without a DTD is not valid.
    Validate,
    // Well-formed; no validation.
    WellFormed
};

enum class ToolExternal { None, Dtd, All };

struct ToolOptions {
    ToolCommand command = ToolCommand::Outline;
    ToolBridgeMode mode = ToolBridgeMode::Build;
    unsigned int threads = 1;
    bool namespaces = true;
    // outline, canonical, stats: validate while parsing.
    bool validate = false;
    ToolCheckLevel checkLevel = ToolCheckLevel::Auto;
    ToolExternal external = ToolExternal::Dtd;
    bool catalogs = true;
    // Warnings and errors shown per document; the rest are counted.
    unsigned long maxMessages = 100;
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
};
