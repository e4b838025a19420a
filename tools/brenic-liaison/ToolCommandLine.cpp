/*
 * Turns the argument list into ToolOptions, or into an exit status when there is nothing to run.
 * parse goes over the arguments twice: first for help and version, then to sort them into command,
 * files and options. Each option is looked up in the s_rules table, which says whether it takes a
 * value, and its effect is written by apply. Checks that need the whole command line, such as
 * whether an option suits the command, wait until the second pass is over.
 */
#include "tools/brenic-liaison/ToolCommandLine.hpp"

#include <libxml/parser.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef BRENIC_TOOL_VERSION
// Stands in when the build defines no version; --version prints it for both the tool and the
// library.
#define BRENIC_TOOL_VERSION "unknown"
#endif

namespace {

// Not an exit status: parse returns it when the options are ready and the caller should run the
// command. Any other result of parse is the status to exit with.
constexpr int s_goOn = -1;
constexpr int s_exitSuccess = 0;
constexpr int s_exitUsageError = 2;

// Written by --help alone; a usage error only points to it. The option lists under each command
// repeat by hand what s_rules enforces, so a change to one needs the same change in the other.
const char s_usage[] =
    "usage: brenic-liaison [OPTIONS] COMMAND [OPTIONS] FILE...\n"
    "\n"
    "Parses each FILE (\"-\" for standard input) through the parser liaison and\n"
    "shows the document through the node interface. With more than one FILE,\n"
    "each result starts with a line \"==> FILE <==\". Options may stand before\n"
    "or after the command, as --name value or --name=value.\n"
    "\n"
    "commands, each with the options it takes:\n"
    "  outline    the tree: one node a line with its document-order index, kind,\n"
    "             name, namespace URI, attributes (defaulted ones marked) and text;\n"
    "             below 64 levels the depth is shown as a number, not indented\n"
    "             options: --mode --no-namespaces --validate COMMON\n"
    "  canonical  the document's canonical form, written through the node interface\n"
    "             options: --mode --no-namespaces --validate COMMON\n"
    "  check      every warning and error as the liaison reports it, each with the\n"
    "             source line and a caret under the column, then the verdict:\n"
    "             \"well-formed\", \"well-formed, valid\", \"well-formed, not valid\"\n"
    "             or \"not well-formed\", with the message counts. By default a\n"
    "             document must be well-formed, and valid when it has a DOCTYPE\n"
    "             options: --validate --well-formed --no-namespaces COMMON\n"
    "  sax        the SAX events of the liaison's SAX parse, one a line (that\n"
    "             parse never validates nor processes namespaces)\n"
    "             options: COMMON\n"
    "  stats      parse, bridge build and traversal times, nodes by kind, memory\n"
    "             options: --mode --threads --no-namespaces --validate COMMON\n"
    "\n"
    "options:\n"
    "  --mode build|mapping|thread-safe\n"
    "                   how the bridge document is made (default build): the whole\n"
    "                   bridge tree at once and numbered, bridge nodes made as they\n"
    "                   are reached, or built for reading from several threads\n"
    "  --threads N      N threads (1 to 256) traverse the one document; implies\n"
    "                   --mode thread-safe\n"
    "  --no-namespaces  parse without namespace processing\n"
    "  --validate       validate against the document's DTD; for check, a document\n"
    "                   must be valid (one without a DTD is not)\n"
    "  --well-formed    check only well-formedness, without validation\n"
    "COMMON options, taken by every command:\n"
    "  --external none|dtd|all\n"
    "                   what is read from local files (default dtd): nothing\n"
    "                   external; the external DTD subset and the parameter\n"
    "                   entities of the DTD; or also external general entities,\n"
    "                   whose text becomes part of the document. The network is\n"
    "                   never used\n"
    "  --no-catalogs    do not resolve public and system identifiers through the\n"
    "                   XML catalogs (XML_CATALOG_FILES when set, else\n"
    "                   /etc/xml/catalog); a catalog's answer is read as a local\n"
    "                   file, as far as --external allows\n"
    "  --max-messages N show at most N warnings and errors per document (default\n"
    "                   100), then one line saying how many were left out\n"
    "  --help           this text\n"
    "  --version        the versions of the tool, the library and libxml2\n"
    "\n"
    "exit status: 0 success; 1 a fatal error (check: a verdict the options do not\n"
    "accept) or output that could not be written; 2 usage error. With several\n"
    "files, the worst status of them all.\n";

// The commands an option applies to, one bit per ToolCommand.
using CommandSet = unsigned int;

// One bit for each command, so a set can be tested with a single mask. The enumerators must stay
// below the number of bits in an unsigned int for the shift to be defined.
constexpr CommandSet bit(ToolCommand command) {
    return 1u << static_cast<unsigned int>(command);
}

constexpr CommandSet s_allCommands = bit(ToolCommand::Outline) | bit(ToolCommand::Canonical) |
                                     bit(ToolCommand::Check) | bit(ToolCommand::Sax) |
                                     bit(ToolCommand::Stats);
// Check is not in this set; the rules it shares with these commands add its bit themselves.
constexpr CommandSet s_documentCommands =
    bit(ToolCommand::Outline) | bit(ToolCommand::Canonical) | bit(ToolCommand::Stats);

// The name is stored without its leading dashes, as parse cuts it from the argument.
struct OptionRule {
    const char* name;
    bool takesValue;
    CommandSet commands;
};

// An option added here also needs a branch in apply: a name that apply does not know is accepted
// without effect. Help and version are not in the table because the first pass of parse answers
// them before any lookup.
const OptionRule s_rules[] = {
    {"mode", true, s_documentCommands},
    {"threads", true, bit(ToolCommand::Stats)},
    {"no-namespaces", false, s_documentCommands | bit(ToolCommand::Check)},
    {"validate", false, s_documentCommands | bit(ToolCommand::Check)},
    {"well-formed", false, bit(ToolCommand::Check)},
    {"external", true, s_allCommands},
    {"no-catalogs", false, s_allCommands},
    {"max-messages", true, s_allCommands},
};

// The pointer leads into the static table, so parse can keep it for its later checks.
const OptionRule* findRule(const std::string& name) {
    for (const OptionRule& rule : s_rules) {
        if (name == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

// Lists the commands that can be given, and sets the order in which commandList names them.
const ToolCommand s_commands[] = {ToolCommand::Outline, ToolCommand::Canonical, ToolCommand::Check,
                                  ToolCommand::Sax, ToolCommand::Stats};

// Compares with the spellings of commandName, so those are kept in one place. The output is left
// alone when nothing matches.
bool commandNamed(const std::string& name, ToolCommand& command) {
    for (ToolCommand candidate : s_commands) {
        if (name == ToolCommandLine::commandName(candidate)) {
            command = candidate;
            return true;
        }
    }
    return false;
}

// Used in the message for a misplaced option: the set of --mode gives "outline, canonical, stats".
std::string commandList(CommandSet commands) {
    std::string list;
    for (ToolCommand command : s_commands) {
        if ((commands & bit(command)) != 0) {
            list += list.empty() ? "" : ", ";
            list += ToolCommandLine::commandName(command);
        }
    }
    return list;
}

// Returns the status as well as writing the message, so that a caller can report and leave in one
// statement.
int usageError(std::ostream& err, const std::string& problem) {
    err << "brenic-liaison: " << problem << "\n"
        << "(brenic-liaison --help tells the commands and options)\n";
    return s_exitUsageError;
}

// Accepts plain decimal digits within the two bounds, both included. The value is written only on
// success, so a failed call leaves the caller's setting as it was.
bool readNumber(const std::string& text, unsigned long lowest, unsigned long highest,
                unsigned long& value) {
    // strtoull would skip leading blanks and take a sign, and it turns "-1" into a huge number, so
    // the first character must be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long number = std::strtoull(text.c_str(), &end, 10);
    // errno tells of overflow, and a character left at end tells of trailing text, as in "12x".
    if (errno != 0 || *end != '\0' || number < lowest || number > highest) {
        return false;
    }
    value = static_cast<unsigned long>(number);
    return true;
}

// libxml2's own version ("20914" → "2.9.14"), as the library loaded says.
std::string libxml2Version() {
    const std::string digits = xmlParserVersion != nullptr ? xmlParserVersion : "";
    // Too short to hold a major number before the four digits of minor and patch, so it is
    // returned as it is.
    if (digits.size() < 5) {
        return digits;
    }
    // Cut from the right, so the major number may have any length. atoi drops the leading zero,
    // which makes "09" a 9.
    const std::size_t n = digits.size();
    return std::to_string(std::atoi(digits.substr(0, n - 4).c_str())) + '.' +
           std::to_string(std::atoi(digits.substr(n - 4, 2).c_str())) + '.' +
           std::to_string(std::atoi(digits.substr(n - 2).c_str()));
}

// One option and its value, applied to `options`; "" on success, else the
// problem.
std::string apply(const std::string& name, const std::string& value, ToolOptions& options,
                  bool& modeGiven, bool& threadsGiven) {
    if (name == "mode") {
        // Remembered so that --threads does not later replace a mode the user chose.
        modeGiven = true;
        if (value == "build") {
            options.mode = ToolBridgeMode::Build;
        } else if (value == "mapping") {
            options.mode = ToolBridgeMode::Mapping;
        } else if (value == "thread-safe") {
            options.mode = ToolBridgeMode::ThreadSafe;
        } else {
            return "unknown mode \"" + value + "\" (build, mapping or thread-safe)";
        }
    } else if (name == "threads") {
        unsigned long threads = 0;
        if (!readNumber(value, 1, 256, threads)) {
            return "--threads needs a number from 1 to 256";
        }
        options.threads = static_cast<unsigned int>(threads);
        threadsGiven = true;
    } else if (name == "no-namespaces") {
        options.namespaces = false;
    } else if (name == "validate") {
        options.validate = true;
    } else if (name == "well-formed") {
        // Sets the level directly, while --validate sets a flag of its own. Keeping them apart
        // lets parse notice that both were given, in either order.
        options.checkLevel = ToolCheckLevel::WellFormed;
    } else if (name == "external") {
        if (value == "none") {
            options.external = ToolExternal::None;
        } else if (value == "dtd") {
            options.external = ToolExternal::Dtd;
        } else if (value == "all") {
            options.external = ToolExternal::All;
        } else {
            return "unknown --external \"" + value + "\" (none, dtd or all)";
        }
    } else if (name == "no-catalogs") {
        options.catalogs = false;
    } else if (name == "max-messages") {
        // Reads straight into the options. 0 is allowed, and the upper bound fits an unsigned long
        // of 32 bits.
        if (!readNumber(value, 0, 1000000000UL, options.maxMessages)) {
            return "--max-messages needs a number from 0";
        }
    }
    return std::string();
}

}  // namespace

const char* ToolCommandLine::commandName(ToolCommand command) {
    switch (command) {
        case ToolCommand::Outline:
            return "outline";
        case ToolCommand::Canonical:
            return "canonical";
        case ToolCommand::Check:
            return "check";
        case ToolCommand::Sax:
            return "sax";
        case ToolCommand::Stats:
            return "stats";
    }
    // Reached only by a value outside the enumerators above.
    return "";
}

// Spells the modes as apply accepts them for --mode; the two lists are separate and must agree.
const char* ToolCommandLine::modeName(ToolBridgeMode mode) {
    switch (mode) {
        case ToolBridgeMode::Build:
            return "build";
        case ToolBridgeMode::Mapping:
            return "mapping";
        case ToolBridgeMode::ThreadSafe:
            return "thread-safe";
    }
    return "";
}

int ToolCommandLine::parse(int argc, const char* const* argv, ToolOptions& options,
                           std::ostream& out, std::ostream& err) {
    // Runs before anything is checked, so help and version win over mistakes elsewhere: "nosuch
    // --help" prints the usage and succeeds. It stops at "--", after which such a word is an
    // ordinary argument.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            out << s_usage;
            return s_exitSuccess;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            out << "brenic-liaison " << BRENIC_TOOL_VERSION << "\n"
                << "Brenic parser liaison library " << BRENIC_TOOL_VERSION << "\n"
                << "libxml2 " << libxml2Version() << "\n";
            return s_exitSuccess;
        }
    }
    bool commandGiven = false;
    bool optionsEnded = false;
    bool modeGiven = false;
    bool threadsGiven = false;
    // An option may stand before the command, so whether it applies cannot be judged yet. The
    // rules are collected here and checked once the command is known.
    std::vector<const OptionRule*> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" counts as a file name, and so does anything after "--". The first such
        // argument is the command, even after "--", and the later ones are files in the order
        // given.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (!commandGiven) {
                if (!commandNamed(arg, options.command)) {
                    return usageError(err, "unknown command \"" + arg + "\"");
                }
                commandGiven = true;
            } else {
                options.files.push_back(arg);
            }
            continue;
        }
        // Short options end here as unknown; -h does not get this far unless it follows "--" or is
        // a value, because the first pass has answered it.
        if (arg.compare(0, 2, "--") != 0) {
            return usageError(err, "unknown option \"" + arg + "\"");
        }
        const std::size_t equals = arg.find('=');
        // In "--mode=build" the sign is at 6, so 4 characters from position 2 give "mode" and the
        // value starts at 7. The argument begins with two dashes, so equals is at least 2 and the
        // subtraction cannot wrap.
        const std::string name =
            arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRule* rule = findRule(name);
        if (rule == nullptr) {
            return usageError(err, "unknown option \"--" + name + "\"");
        }
        std::string value;
        if (rule->takesValue) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                // Takes the next argument whatever it looks like and steps over it. In "--mode
                // --validate" the value is "--validate", which apply then refuses as a mode.
                value = argv[++i];
            } else {
                return usageError(err, "--" + name + " needs a value");
            }
        } else if (equals != std::string::npos) {
            return usageError(err, "--" + name + " takes no value");
        }
        // Applied in the order given, so a repeated option with a value ends with the last one:
        // "--mode build --mode mapping" leaves Mapping.
        const std::string problem = apply(name, value, options, modeGiven, threadsGiven);
        if (!problem.empty()) {
            return usageError(err, problem);
        }
        given.push_back(rule);
    }
    if (!commandGiven) {
        return usageError(err, "no command given");
    }
    // For "--threads 4 outline" the bit of outline is not in the rule's set, and the message names
    // stats as the command it applies to.
    for (const OptionRule* rule : given) {
        if ((rule->commands & bit(options.command)) == 0) {
            return usageError(err, std::string("--") + rule->name + " does not apply to " +
                                       commandName(options.command) + " (it applies to " +
                                       commandList(rule->commands) + ")");
        }
    }
    if (options.files.empty()) {
        return usageError(err, "no FILE given");
    }
    // For check the flag becomes a check level, and only here can the clash with --well-formed be
    // seen. The other commands that take --validate keep the plain flag.
    if (options.command == ToolCommand::Check && options.validate) {
        if (options.checkLevel == ToolCheckLevel::WellFormed) {
            return usageError(err, "--validate and --well-formed exclude each other");
        }
        options.checkLevel = ToolCheckLevel::Validate;
    }
    // Without --mode, any thread count selects thread-safe, even 1. With a mode given, one thread
    // suits any of them, so "--mode build --threads 1" passes and "--mode build --threads 2" is
    // refused.
    if (threadsGiven) {
        if (!modeGiven) {
            options.mode = ToolBridgeMode::ThreadSafe;
        } else if (options.threads > 1 && options.mode != ToolBridgeMode::ThreadSafe) {
            return usageError(err, "--threads above 1 needs --mode thread-safe");
        }
    }
    // The options are complete only on this path; after a usage error they may hold the settings
    // applied before it.
    return s_goOn;
}
