/*
 * Turns argv into ToolOptions in stages: a UTF-8 check over the arguments, one pass from left to
 * right that hands words to Operands and options to their rules in ToolOptionTable, then missing()
 * and conflicts(), which need the whole line. missing() has to run before conflicts(), because it
 * moves the stylesheet out of the file list that conflicts() counts. A problem travels as a
 * string, empty for none, and the first one found is what usageError() prints. The usage texts
 * take their option lists from the same table.
 */
#include "tools/brenic-liaison/ToolCommandLine.hpp"

#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/brenic-liaison/ToolOptionTable.hpp"

#ifndef BRENIC_TOOL_VERSION
// Used when the build defines no version; --version then prints "unknown" for both the tool and
// the library.
#define BRENIC_TOOL_VERSION "unknown"
#endif

namespace {

// Negative, so that it cannot be mistaken for an exit status.
constexpr int s_goOn = -1;
constexpr int s_exitSuccess = 0;
constexpr int s_exitUsageError = 2;

// --help and --version are written out by hand below the table's options, because parse() handles
// both before it looks a name up in the table.
void printUsage(std::ostream& out) {
    out << "usage: brenic-liaison [OPTIONS] COMMAND [OPTIONS] FILE...\n"
           "       brenic-liaison [OPTIONS] xpath [OPTIONS] EXPRESSION FILE...\n"
           "       brenic-liaison [OPTIONS] transform [OPTIONS] (STYLESHEET | --pi) FILE...\n"
           "\n"
           "Parses each FILE (\"-\" for standard input) through the parser liaison and\n"
           "shows the document through the node interface. With more than one FILE,\n"
           "each result starts with a line \"==> FILE <==\". Options may stand before\n"
           "or after the command, as --name value or --name=value; \"--\" ends them.\n"
           "\n"
           "commands, each with the options it takes:\n";
    ToolOptionTable::printCommands(out);
    out << "\noptions:\n";
    ToolOptionTable::printOptions(out, ToolOptionTable::s_allCommands);
    out << "  --help           this text (after xpath or transform: the command's own)\n"
           "  --version        the versions of the tool, the library and libxml2\n"
           "\n"
           "Every message is written on standard error; the results (and check's\n"
           "verdict, its last line) on standard output. A FILE that cannot be opened\n"
           "is reported with the system's reason.\n"
           "\n"
           "exit status: 0 success; 1 a fatal error, a FILE that cannot be read (check:\n"
           "a verdict the options do not accept; transform: a run-time error or a\n"
           "terminating xsl:message) or output that could not be written; 2 usage\n"
           "error (xpath: or an error in an expression; transform: or a stylesheet\n"
           "that cannot be read or compiled). With several files, the worst status\n"
           "of them all.\n";
}

void printXPathUsage(std::ostream& out) {
    out << "usage: brenic-liaison xpath [OPTIONS] EXPRESSION FILE...\n"
           "\n"
           "Evaluates the XPath 1.0 EXPRESSION over each FILE (\"-\" for standard input),\n"
           "parsed through the parser liaison, with the document node as context node.\n"
           "A node-set prints one node a line in document order, as outline shows it\n"
           "without indentation (a namespace node as \"#- namespace xmlns:p=\"URI\"\");\n"
           "a number, string or boolean prints its value. The expressions are compiled\n"
           "before any document is read. Options may stand before or after \"xpath\",\n"
           "as --name value or --name=value; \"--\" ends them.\n"
           "\n"
           "options:\n";
    // The mask has one command's bit set, the same bit that conflicts() tests in a rule's
    // commands.
    ToolOptionTable::printOptions(out, toolCommandBit(ToolCommand::XPath));
    out << "  --help           this text\n"
           "\n"
           "exit status: 0 evaluated (an empty node-set too), 1 a document error or a\n"
           "FILE that cannot be read, 2 a usage or expression error; with several\n"
           "files, the worst.\n";
}

// -o has its own line here because parse() rewrites it to --output before the table is asked.
void printTransformUsage(std::ostream& out) {
    out << "usage: brenic-liaison transform [OPTIONS] (STYLESHEET | --pi) FILE...\n"
           "\n"
           "Applies the XSLT 1.0 STYLESHEET to each FILE (\"-\" for standard input), both\n"
           "parsed through the parser liaison, and writes each result as the stylesheet's\n"
           "xsl:output asks. STYLESHEET may be FILE#ID, the stylesheet embedded in FILE as\n"
           "the element with that ID; with --pi each FILE names its own in an\n"
           "xml-stylesheet processing instruction. The stylesheet is compiled before any\n"
           "FILE is read. xsl:include, xsl:import and document() read local files only.\n"
           "xsl:message text, warnings and errors go to standard error.\n"
           "\n"
           "options:\n";
    ToolOptionTable::printOptions(out, toolCommandBit(ToolCommand::Transform));
    out << "  -o FILE          the same as --output FILE\n"
           "  --help           this text\n"
           "\n"
           "exit status: 0 transformed, 1 a run-time error, a terminating xsl:message, a\n"
           "FILE that cannot be read or an output that cannot be written, 2 a usage error\n"
           "or a stylesheet that cannot be read or compiled; with several files, the\n"
           "worst.\n";
}

// Returns the status as well as printing, so that parse() can end with this call's result.
int usageError(std::ostream& err, const std::string& problem) {
    err << "brenic-liaison: " << problem << "\n"
        << "(brenic-liaison --help tells the commands and options)\n";
    return s_exitUsageError;
}

// libxml2's own version ("20914" → "2.9.14"), as the library loaded says.
std::string libxml2Version() {
    const std::string digits = xmlParserVersion != nullptr ? xmlParserVersion : "";
    // The split below needs two digits each for the last two parts and at least one for the first.
    // Anything shorter, the empty string included, is returned as it is.
    if (digits.size() < 5) {
        return digits;
    }
    const std::size_t n = digits.size();
    // With "20914", n is 5: the parts are "2", "09" and "14". atoi drops the leading zero, so the
    // middle one prints as 9.
    return std::to_string(std::atoi(digits.substr(0, n - 4).c_str())) + '.' +
           std::to_string(std::atoi(digits.substr(n - 4, 2).c_str())) + '.' +
           std::to_string(std::atoi(digits.substr(n - 2).c_str()));
}

// The length of the UTF-8 sequence at `text[i]`, 0 when none starts there
// (a stray continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF or a truncated sequence).
std::size_t sequenceLength(const std::string& text, std::size_t i) {
    // char may be signed. Without the cast a byte such as 0xC3 would be negative, pass the test
    // below and count as ASCII.
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned long value = 0;
    // The ranges leave out leads that cannot start a valid sequence: 0x80 to 0xBF are continuation
    // bytes, 0xC0 and 0xC1 begin only overlong forms, and 0xF5 upwards would pass U+10FFFF. Each
    // mask keeps the lead's payload bits.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // Has to come before the loop, which reads length - 1 bytes after the lead: E2 82 at the end
    // of the text stops here.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82 to
        // 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule out every bad value, so the decoded one is checked against
    // the least its length may carry. E0 80 80 decodes to 0 and is overlong, ED A0 80 gives the
    // surrogate 0xD800, and F4 90 80 80 gives 0x110000, past the last code point.
    const unsigned long lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Steps from one sequence to the next, so a continuation byte is looked at as a lead only when it
// is stray. Empty text passes, and with it an empty argument.
bool isUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

// `text` in double quotes, each byte outside printable ASCII as \xHH, a
// backslash and a double quote escaped.
std::string escaped(const std::string& text) {
    std::string shown = "\"";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            shown += '\\';
            shown += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            // The text takes four characters and a terminator, since an unsigned byte gives two
            // hex digits. The bytes C3 A9 come out as \xC3\xA9.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        }
    }
    return shown + '"';
}

// What the words of the command line are: the command, EXPRESSION for
// xpath, then the files.
class Operands {
public:
    // Holds a reference, and add() writes through it at once, so options.command is current while
    // later arguments are still being read.
    explicit Operands(ToolOptions& options) : m_options(options) {}

    // The command in the options cannot answer this: it starts as Outline, which is also a valid
    // choice.
    bool commandGiven() const { return m_commandGiven; }

    // Whether a word that starts with a single '-' is an operand here: the
    // EXPRESSION of xpath.
    bool takesDashWord() const {
        // True only between the word xpath and its expression. Before the command, or after the
        // expression, a word such as "-1" is read as an option and refused.
        return m_commandGiven && m_options.command == ToolCommand::XPath && !m_expressionGiven;
    }

    // "" or the problem.
    std::string add(const std::string& word) {
        // After an unknown command the flag stays false, so the next word is tried as a command
        // too. For "chek a.xml" both words may fail, but parse() keeps the first problem, the one
        // about "chek".
        if (!m_commandGiven) {
            if (!ToolOptionTable::command(word, m_options.command)) {
                return "unknown command \"" + word + "\"";
            }
            m_commandGiven = true;
        } else if (takesDashWord()) {
            m_options.xpath.expression = word;
            m_expressionGiven = true;
        } else {
            m_options.files.push_back(word);
        }
        return std::string();
    }

    // The problem with the operands once all are read, or "". Transform's
    // first word is its STYLESHEET unless --pi (which may come anywhere)
    // was given.
    std::string missing() {
        // Must be called once, after the last add(): for transform it takes the first file away as
        // the stylesheet, and a second call would take a real input.
        if (!m_commandGiven) {
            return "no command given";
        }
        if (m_options.command == ToolCommand::XPath && !m_expressionGiven) {
            return "xpath: no EXPRESSION given";
        }
        if (m_options.command == ToolCommand::Transform && !m_options.transform.fromPI) {
            if (m_options.files.empty()) {
                return "transform: no STYLESHEET given";
            }
            // "transform s.xsl a.xml" has collected two files by now; s.xsl moves to stylesheet
            // and a.xml stays. With s.xsl alone the list becomes empty and the test below reports
            // the missing FILE.
            m_options.transform.stylesheet = m_options.files.front();
            m_options.files.erase(m_options.files.begin());
        }
        if (m_options.files.empty()) {
            return "no FILE given";
        }
        return std::string();
    }

private:
    ToolOptions& m_options;
    bool m_commandGiven = false;
    bool m_expressionGiven = false;
};

// The options' problems with each other once all are read, or "".
std::string conflicts(ToolOptions& options, const std::vector<const ToolOptionRule*>& given) {
    // This waits until the end because an option may stand before the command it is judged by.
    // Rules are in command-line order, so the first misplaced option is the one named.
    for (const ToolOptionRule* rule : given) {
        if ((rule->commands & toolCommandBit(options.command)) == 0) {
            return std::string("--") + rule->name + " does not apply to " +
                   ToolCommandLine::commandName(options.command) + " (it applies to " +
                   ToolOptionTable::commandList(rule->commands) + ")";
        }
    }
    // For check, --validate is turned into a check level here. Doing it after all options are read
    // makes the clash with --well-formed show in either order.
    if (options.command == ToolCommand::Check && options.validate) {
        if (options.checkLevel == ToolCheckLevel::WellFormed) {
            return "--validate and --well-formed exclude each other";
        }
        options.checkLevel = ToolCheckLevel::Validate;
    }
    // The count is of inputs only, the stylesheet being gone by now. For two inputs "-o out/"
    // passes and "-o out" is refused; an empty output, standard output, takes any number.
    const std::string& output = options.transform.output;
    if (options.files.size() > 1 && !output.empty() && output.back() != '/') {
        return "transform: several FILEs write to a directory: -o DIR/";
    }
    // --threads without --mode selects thread-safe, even for one thread. With an explicit mode,
    // one thread goes with any of them and more only with thread-safe.
    if (options.threadsGiven) {
        if (!options.modeGiven) {
            options.mode = ToolBridgeMode::ThreadSafe;
        } else if (options.threads > 1 && options.mode != ToolBridgeMode::ThreadSafe) {
            return "--threads above 1 needs --mode thread-safe";
        }
    }
    return std::string();
}

}  // namespace

const char* ToolCommandLine::commandName(ToolCommand command) {
    return ToolOptionTable::commandName(command);
}

const char* ToolCommandLine::modeName(ToolBridgeMode mode) {
    switch (mode) {
        case ToolBridgeMode::Build:
            return "build";
        case ToolBridgeMode::Mapping:
            return "mapping";
        case ToolBridgeMode::ThreadSafe:
            return "thread-safe";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

const char* ToolCommandLine::externalName(ToolExternal external) {
    switch (external) {
        case ToolExternal::None:
            return "none";
        case ToolExternal::Dtd:
            return "dtd";
        case ToolExternal::All:
            return "all";
    }
    return "";
}

// Options are applied as they are met, so after a usage error `options` may be partly filled and
// only the returned status counts.
int ToolCommandLine::parse(int argc, const char* const* argv, ToolOptions& options,
                           std::ostream& out, std::ostream& err) {
    // Runs before the arguments are interpreted, so one that is not UTF-8 ends the parse even when
    // --help is on the line. Index 0 is skipped as the program's name.
    for (int i = 1; i < argc; ++i) {
        if (!isUtf8(argv[i])) {
            return usageError(
                err, "argument " + std::to_string(i) + " is not UTF-8: " + escaped(argv[i]));
        }
    }
    // The first problem is reported once every argument is read, so that
    // --help and --version answer whatever else the line holds.
    std::string problem;
    // Only noted for now, since the command that chooses the help text may come later, as in
    // "--help xpath".
    bool help = false;
    bool optionsEnded = false;
    Operands operands(options);
    std::vector<const ToolOptionRule*> given;
    for (int i = 1; i < argc; ++i) {
        // xsltproc's -o is --output.
        const std::string arg =
            !optionsEnded && std::string(argv[i]) == "-o" ? "--output" : argv[i];
        // The first "--" is dropped; a second one is an operand like any other word.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            help = true;
            continue;
        }
        // Answers at once, so it wins over a --help or a problem met earlier.
        if (!optionsEnded && arg == "--version") {
            out << "brenic-liaison " << BRENIC_TOOL_VERSION << "\n"
                << "Brenic parser liaison library " << BRENIC_TOOL_VERSION << "\n"
                << "libxml2 " << libxml2Version() << "\n";
            return s_exitSuccess;
        }
        // True for "-1" and "-x", false for "-" alone and for words that start with two dashes.
        const bool dashWord = arg.size() > 1 && arg[0] == '-' && arg[1] != '-';
        // "-" is standard input and so an operand. The test for an empty word must precede the
        // look at its first character, so that "" goes to add() as well.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-' ||
            (dashWord && operands.takesDashWord())) {
            const std::string wrong = operands.add(arg);
            problem = problem.empty() ? wrong : problem;
            continue;
        }
        std::string wrong;
        const std::size_t equals = arg.find('=');
        // `equals` counts from the start of the word, dashes included: in "--mode=build" it is 6,
        // and the 4 characters from index 2 are the name. Without "=" the npos count takes the
        // rest.
        const std::string name =
            dashWord ? arg : arg.substr(2, equals == std::string::npos ? equals : equals - 2);
        const ToolOptionRule* rule = dashWord ? nullptr : ToolOptionTable::find(name);
        if (rule == nullptr) {
            wrong = "unknown option \"" + (dashWord ? arg : "--" + name) + "\"";
        } else if (rule->value == nullptr && equals != std::string::npos) {
            // Only a rule without a value refuses "=", even when nothing follows it.
            wrong = "--" + name + " takes no value";
        } else if (rule->value != nullptr && equals == std::string::npos && i + 1 >= argc) {
            wrong = "--" + name + " needs a value";
        } else {
            // Only the first "=" separates, so "--param=n=1" has the value "n=1". The separate
            // form consumes the next argument whatever it looks like, and the branch above has
            // made sure there is one.
            const std::string value = rule->value == nullptr        ? std::string()
                                      : equals != std::string::npos ? arg.substr(equals + 1)
                                                                    : std::string(argv[++i]);
            wrong = rule->apply(value, options);
            // Kept for conflicts(), which can judge the option only once the command is known.
            given.push_back(rule);
        }
        problem = problem.empty() ? wrong : problem;
    }
    // Tested before the problem, which is dropped when help was asked for.
    if (help) {
        if (operands.commandGiven() && options.command == ToolCommand::XPath) {
            printXPathUsage(out);
        } else if (operands.commandGiven() && options.command == ToolCommand::Transform) {
            printTransformUsage(out);
        } else {
            printUsage(out);
        }
        return s_exitSuccess;
    }
    // Each stage runs only when the ones before found nothing, so conflicts() can rely on a
    // command having been given.
    if (problem.empty()) {
        problem = operands.missing();
    }
    if (problem.empty()) {
        problem = conflicts(options, given);
    }
    return problem.empty() ? s_goOn : usageError(err, problem);
}
