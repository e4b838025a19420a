/*
 * Holds the rows that describe the tool's commands and options, and the functions that look them
 * up and print them as help. find returns an option's row, whose apply checks a value, stores it
 * in ToolOptions and returns an empty string, or a problem text when it refuses the value. Bit
 * sets tie options to commands. An option whose set equals s_every counts as common, and both
 * print functions rely on that comparison to list it apart from the others. Row order decides the
 * order of the help and of the names in commandList.
 */
#include "tools/brenic-liaison/ToolOptionTable.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr ToolCommandSet bit(ToolCommand command) {
    return toolCommandBit(command);
}

// Has to hold the bit of each command in s_commands. The print functions compare a row's set with
// this value for equality, so a command left out here would lose the common options, and
// printOptions would no longer recognise the full set that prints the COMMON heading.
constexpr ToolCommandSet s_every = bit(ToolCommand::Outline) | bit(ToolCommand::Canonical) |
                                   bit(ToolCommand::Check) | bit(ToolCommand::Sax) |
                                   bit(ToolCommand::Stats) | bit(ToolCommand::XPath) |
                                   bit(ToolCommand::Transform);
// The commands that make a bridge document.
constexpr ToolCommandSet s_bridge = bit(ToolCommand::Outline) | bit(ToolCommand::Canonical) |
                                    bit(ToolCommand::Stats) | bit(ToolCommand::XPath) |
                                    bit(ToolCommand::Transform);
// The commands whose parse may validate and process namespaces or not.
constexpr ToolCommandSet s_parse = bit(ToolCommand::Outline) | bit(ToolCommand::Canonical) |
                                   bit(ToolCommand::Check) | bit(ToolCommand::Stats);

// Looked up by name in command, by value in commandName and by bit in commandList. Continuation
// lines carry no indent of their own, because printHelp adds it after each '\n'.
const ToolCommandRule s_commands[] = {
    {ToolCommand::Outline, "outline",
     "the tree: one node a line with its document-order index, kind,\n"
     "name, namespace URI, attributes (defaulted ones marked) and text;\n"
     "below 64 levels the depth is shown as a number, not indented"},
    {ToolCommand::Canonical, "canonical",
     "the document's canonical form, written through the node interface"},
    {ToolCommand::Check, "check",
     "every warning and error, each with the source line and a caret\n"
     "under the column, then the verdict: \"well-formed\", \"well-formed,\n"
     "valid\", \"well-formed, not valid\", \"not well-formed\" or \"cannot\n"
     "read\", with the message counts. By default a document must be\n"
     "well-formed, and valid when it has a DOCTYPE whose DTD is read and\n"
     "declares elements; else the verdict is \"well-formed; validity not\n"
     "checked: \" and why"},
    {ToolCommand::Sax, "sax",
     "the SAX events of the liaison's SAX parse, one a line (that\n"
     "parse never validates nor processes namespaces)"},
    {ToolCommand::Stats, "stats", "parse, bridge build and traversal times, nodes by kind, memory"},
    {ToolCommand::XPath, "xpath",
     "the value of the XPath 1.0 EXPRESSION, the word after \"xpath\",\n"
     "over each document (brenic-liaison xpath --help)"},
    {ToolCommand::Transform, "transform",
     "each document transformed by the XSLT 1.0 STYLESHEET, the word\n"
     "after \"transform\" (brenic-liaison transform --help)"},
};

// Reads a decimal number from `lowest` to `highest`, both included. `value` is written only on
// success, so a caller may pass an option field directly and keep its earlier setting when the
// text is refused.
bool readNumber(const std::string& text, unsigned long lowest, unsigned long highest,
                unsigned long& value) {
    // strtoull would skip leading blanks and take a sign, turning "-1" into a huge positive
    // number. Asking for a digit first refuses " 5", "+5" and "-1" alike.
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look out of range.
    errno = 0;
    const unsigned long long number = std::strtoull(text.c_str(), &end, 10);
    // `end` stops at the first character that is not a digit: "12x" leaves it on 'x' and is
    // refused, while "12" leaves it on the terminating null.
    if (errno != 0 || *end != '\0' || number < lowest || number > highest) {
        return false;
    }
    // The cast loses nothing, since the number is at most `highest`, itself an unsigned long.
    value = static_cast<unsigned long>(number);
    return true;
}

// Splits "NAME=VALUE" at its first '='; false when there is none or NAME
// is empty.
bool splitBinding(const std::string& text, std::pair<std::string, std::string>& binding) {
    // Only the first '=' separates, so a value may contain more of them: "a=b=c" gives "a" and
    // "b=c". "a=" gives an empty value and is accepted, while "=b" is refused.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return false;
    }
    binding = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

// Sets `target` to the choice named `value`; "" on success, else the
// problem, which names the choices.
template <class Choice>
std::string choose(const char* option, const std::string& value,
                   std::initializer_list<std::pair<const char*, Choice>> choices, Choice& target) {
    // Collects the names passed over so far. They are used only when no choice matches, so a match
    // returns before the list is complete.
    std::string names;
    std::size_t left = choices.size();
    for (const auto& choice : choices) {
        if (value == choice.first) {
            target = choice.second;
            return std::string();
        }
        // `left` is now the number of choices still to come, which picks the separator. With three
        // choices it goes 2, 1, 0 and gives "build, mapping or thread-safe"; with two it goes 1, 0
        // and gives "gnu or classic".
        --left;
        names += choice.first;
        names += left > 1 ? ", " : left == 1 ? " or " : "";
    }
    return std::string("unknown --") + option + " \"" + value + "\" (--" + option + " needs " +
           names + ")";
}

// Adds "NAME=VALUE" to `bindings`; "" on success, else the problem.
std::string addBinding(const char* option, const char* form, const std::string& value,
                       std::vector<std::pair<std::string, std::string>>& bindings) {
    // Bindings are appended in the order given and are not compared with earlier ones, so a NAME
    // given twice appears twice in the list. A refused text leaves the list unchanged.
    std::pair<std::string, std::string> binding;
    if (!splitBinding(value, binding)) {
        return std::string("--") + option + " needs " + form;
    }
    bindings.push_back(std::move(binding));
    return std::string();
}

// Shared by the --count and --string rows. The first call stores its output and raises
// outputGiven; after that a call changes nothing and returns the problem, so "--count --string"
// keeps Count and reports the conflict.
std::string setOutput(ToolOptions& options, ToolXPathOutput output) {
    if (options.xpath.outputGiven) {
        return "--count and --string exclude each other";
    }
    options.xpath.output = output;
    options.xpath.outputGiven = true;
    return std::string();
}

// Each apply is a lambda without captures, which is what lets it convert to the plain function
// pointer of ToolOptionRule; state has to go through `options`. A row with a null value name is a
// switch, and its apply ignores the string it is passed.
const ToolOptionRule s_options[] = {
    {"mode", "build|mapping|thread-safe", s_bridge,
     "how the bridge document is made (default build): the whole\n"
     "bridge tree at once and numbered, bridge nodes made as they\n"
     "are reached, or built for reading from several threads",
     [](const std::string& value, ToolOptions& options) {
         // Set before the value is checked, so it records that the option appeared, even when
         // choose then refuses the value and leaves options.mode alone.
         options.modeGiven = true;
         return choose("mode", value,
                       {{"build", ToolBridgeMode::Build},
                        {"mapping", ToolBridgeMode::Mapping},
                        {"thread-safe", ToolBridgeMode::ThreadSafe}},
                       options.mode);
     }},
    {"threads", "N", bit(ToolCommand::Stats),
     "N threads (1 to 256) traverse the one document; implies\n"
     "--mode thread-safe",
     [](const std::string& value, ToolOptions& options) {
         // Parsed into a local because options.threads is narrower than readNumber's result may
         // be; the limit of 256 makes the cast below exact.
         unsigned long threads = 0;
         if (!readNumber(value, 1, 256, threads)) {
             return std::string("--threads needs a number from 1 to 256");
         }
         options.threads = static_cast<unsigned int>(threads);
         options.threadsGiven = true;
         return std::string();
     }},
    {"no-namespaces", nullptr, s_parse, "parse without namespace processing",
     [](const std::string&, ToolOptions& options) {
         options.namespaces = false;
         return std::string();
     }},
    {"validate", nullptr, s_parse,
     "validate against the document's DTD; for check, a document\n"
     "must be valid (one without a DTD is not)",
     [](const std::string&, ToolOptions& options) {
         options.validate = true;
         return std::string();
     }},
    {"well-formed", nullptr, bit(ToolCommand::Check),
     "check only well-formedness, without validation",
     [](const std::string&, ToolOptions& options) {
         options.checkLevel = ToolCheckLevel::WellFormed;
         return std::string();
     }},
    {"ns", "PREFIX=URI", bit(ToolCommand::XPath),
     "binds PREFIX for the expressions (prefixes not bound so take\n"
     "the document element's namespace declarations)",
     [](const std::string& value, ToolOptions& options) {
         return addBinding("ns", "PREFIX=URI", value, options.xpath.namespaces);
     }},
    {"var", "NAME=STRING", bit(ToolCommand::XPath), "sets the variable $NAME to the string STRING",
     [](const std::string& value, ToolOptions& options) {
         return addBinding("var", "NAME=STRING", value, options.xpath.variables);
     }},
    {"context", "EXPR", bit(ToolCommand::XPath),
     "evaluates EXPRESSION once for each node EXPR selects (its\n"
     "position among them and their number as context position and\n"
     "size), the results separated by a line \"--\"",
     [](const std::string& value, ToolOptions& options) {
         // A flag marks the option as given, not a non-empty text, so an empty expression also
         // counts and a second --context after it is still refused.
         if (options.xpath.contextGiven) {
             return std::string("--context needs one expression");
         }
         options.xpath.context = value;
         options.xpath.contextGiven = true;
         return std::string();
     }},
    {"count", nullptr, bit(ToolCommand::XPath), "prints the number of nodes of the node-set",
     [](const std::string&, ToolOptions& options) {
         return setOutput(options, ToolXPathOutput::Count);
     }},
    {"string", nullptr, bit(ToolCommand::XPath), "prints string(EXPRESSION)",
     [](const std::string&, ToolOptions& options) {
         return setOutput(options, ToolXPathOutput::String);
     }},
    {"max-steps", "N", bit(ToolCommand::XPath),
     "ends each evaluation, as an expression error, once it has\n"
     "looked at more than N nodes (N from 1)",
     [](const std::string& value, ToolOptions& options) {
         // Decimal digits only, from 1 to 10^18.
         std::uint64_t steps = 0;
         // At most 18 digits, leading zeros included, keeps the largest value at
         // 999999999999999999, well inside 64 bits, so an accepted number cannot have wrapped.
         bool valid = !value.empty() && value.size() <= 18;
         // Builds the number digit by digit: "250" goes 2, 25, 250. A text already found invalid
         // still runs through the loop, where unsigned arithmetic wraps without harm and the
         // result is dropped.
         for (const char c : value) {
             valid = valid && c >= '0' && c <= '9';
             steps = steps * 10 + static_cast<std::uint64_t>(c - '0');
         }
         // Zero is tested on the result and not on the text, so "000" is refused just as "0" is.
         if (!valid || steps == 0) {
             return std::string("--max-steps needs a whole number from 1");
         }
         options.xpath.maxSteps = steps;
         return std::string();
     }},
    {"param", "NAME=XPATH", bit(ToolCommand::Transform),
     "sets the stylesheet's top-level parameter NAME to the value of\n"
     "the XPath expression XPATH (evaluated at the source's root)",
     [](const std::string& value, ToolOptions& options) {
         // Kept in a list apart from that of --stringparam, because these values are expressions
         // to evaluate and those are literal strings. The order between the two kinds of option is
         // therefore not recorded.
         return addBinding("param", "NAME=XPATH", value, options.transform.params);
     }},
    {"stringparam", "NAME=STRING", bit(ToolCommand::Transform),
     "sets the stylesheet's top-level parameter NAME to STRING",
     [](const std::string& value, ToolOptions& options) {
         return addBinding("stringparam", "NAME=STRING", value, options.transform.stringParams);
     }},
    {"output", "FILE|DIR/", bit(ToolCommand::Transform),
     "writes the result to FILE instead of standard output; with a\n"
     "DIR/ ending in '/', each FILE's result to DIR under its name",
     [](const std::string& value, ToolOptions& options) {
         // An empty output stands for "not given", so an empty value has to be refused: stored, it
         // would look as if the option had never appeared. The same test refuses a second
         // --output.
         if (!options.transform.output.empty() || value.empty()) {
             return std::string("--output needs one FILE or DIR/");
         }
         options.transform.output = value;
         return std::string();
     }},
    {"pi", nullptr, bit(ToolCommand::Transform),
     "takes each FILE's stylesheet from its xml-stylesheet processing\n"
     "instruction (an href of \"#ID\" names one embedded in it); no\n"
     "STYLESHEET is given",
     [](const std::string&, ToolOptions& options) {
         options.transform.fromPI = true;
         return std::string();
     }},
    {"initial-mode", "NAME", bit(ToolCommand::Transform),
     "processes the source's root in the mode NAME (no namespace)",
     [](const std::string& value, ToolOptions& options) {
         options.transform.initialMode = value;
         return std::string();
     }},
    {"external", "none|dtd|all", s_every,
     "what is read from local files (default dtd): nothing\n"
     "external; the external DTD subset and the parameter\n"
     "entities of the DTD; or also external general entities,\n"
     "whose text becomes part of the document. The network is\n"
     "never used",
     [](const std::string& value, ToolOptions& options) {
         return choose(
             "external", value,
             {{"none", ToolExternal::None}, {"dtd", ToolExternal::Dtd}, {"all", ToolExternal::All}},
             options.external);
     }},
    {"no-catalogs", nullptr, s_every,
     "do not resolve public and system identifiers through the\n"
     "XML catalogs (XML_CATALOG_FILES when set, else\n"
     "/etc/xml/catalog); a catalog's answer is read as a local\n"
     "file, as far as --external allows",
     [](const std::string&, ToolOptions& options) {
         options.catalogs = false;
         return std::string();
     }},
    {"max-messages", "N", s_every,
     "show at most N warnings and errors per document (default\n"
     "100), then one line saying how many were left out",
     [](const std::string& value, ToolOptions& options) {
         // Writes straight into options.maxMessages, which readNumber leaves as it was on failure.
         // Zero is accepted and means that warnings and errors are counted but none is shown.
         if (!readNumber(value, 0, 1000000000UL, options.maxMessages)) {
             return std::string("--max-messages needs a number from 0");
         }
         return std::string();
     }},
    {"message-format", "gnu|classic", s_every,
     "how each message is written on standard error (default gnu):\n"
     "\"FILE:LINE:COLUMN: fatal error|error|warning: MESSAGE\", FILE\n"
     "as given; or \"Fatal Error at (file PATH, line L, column C):\n"
     "MESSAGE\", PATH absolute, each message of a command other\n"
     "than check after an empty line",
     [](const std::string& value, ToolOptions& options) {
         return choose("message-format", value,
                       {{"gnu", ToolMessageFormat::Gnu}, {"classic", ToolMessageFormat::Classic}},
                       options.messageFormat);
     }},
};

// The columns at which the help text of an option and of a command start.
constexpr std::size_t s_optionColumn = 19;
// The longest command names, "canonical" and "transform", make a head of 11 characters with their
// indent of two, so this column leaves two spaces before the text.
constexpr std::size_t s_commandColumn = 13;

// `text`'s lines, the first after `head` (on a line of its own when `head`
// reaches `column`), each indented to `column`.
void printHelp(std::ostream& out, const std::string& head, const char* text, std::size_t column) {
    out << head;
    // At least one space must separate head and text. "  --max-messages N" has 18 characters and
    // still fits before column 19 with one space; a head of 19 or more gets its own line, as that
    // of --mode does.
    if (head.size() + 1 > column) {
        out << '\n' << std::string(column, ' ');
    } else {
        out << std::string(column - head.size(), ' ');
    }
    // The indent follows each '\n' at once, so a help text must not end in one: it would print a
    // line of blanks before the final newline.
    for (const char* c = text; *c != '\0'; ++c) {
        out << *c;
        if (*c == '\n') {
            out << std::string(column, ' ');
        }
    }
    out << '\n';
}

// Prints one option as "  --name VALUE", or "  --name" for a switch, followed by its help text.
void printRule(std::ostream& out, const ToolOptionRule& rule) {
    std::string head = std::string("  --") + rule.name;
    if (rule.value != nullptr) {
        head += std::string(" ") + rule.value;
    }
    printHelp(out, head, rule.help, s_optionColumn);
}

}  // namespace

const ToolCommandSet ToolOptionTable::s_allCommands = s_every;

// Takes the name without its leading "--". The pointer refers to the static table, so it stays
// valid and the caller must not free it.
const ToolOptionRule* ToolOptionTable::find(const std::string& name) {
    for (const ToolOptionRule& rule : s_options) {
        if (name == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

// Leaves `command` untouched when no row matches, so the result must be tested before it is used.
bool ToolOptionTable::command(const std::string& name, ToolCommand& command) {
    for (const ToolCommandRule& rule : s_commands) {
        if (name == rule.name) {
            command = rule.command;
            return true;
        }
    }
    return false;
}

// A command without a row gives an empty string, never null, so the result can be joined to other
// text without a test.
const char* ToolOptionTable::commandName(ToolCommand command) {
    for (const ToolCommandRule& rule : s_commands) {
        if (rule.command == command) {
            return rule.name;
        }
    }
    return "";
}

// Names come in the order of s_commands, not of the bits. An empty set gives an empty string.
std::string ToolOptionTable::commandList(ToolCommandSet commands) {
    std::vector<const char*> names;
    for (const ToolCommandRule& rule : s_commands) {
        if ((commands & bit(rule.command)) != 0) {
            names.push_back(rule.name);
        }
    }
    std::string list;
    // The separator goes before each name but the first, with " and " before the last. Two names
    // therefore give "outline and check", without a comma, and a single name stands alone.
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}

void ToolOptionTable::printCommands(std::ostream& out) {
    for (const ToolCommandRule& command : s_commands) {
        printHelp(out, std::string("  ") + command.name, command.help, s_commandColumn);
        std::string options = "options:";
        for (const ToolOptionRule& rule : s_options) {
            // Common options are left out here and covered by the word COMMON. outline thus gets
            // "options: --mode --no-namespaces --validate COMMON", while sax, which has no options
            // of its own, gets "options: COMMON".
            if ((rule.commands & bit(command.command)) != 0 && rule.commands != s_every) {
                options += std::string(" --") + rule.name;
            }
        }
        // The empty head makes printHelp pad the line from its start, so the options stand under
        // the description. The joined string is a temporary that lives until the call returns,
        // long enough for its c_str().
        printHelp(out, "", (options + " COMMON").c_str(), s_commandColumn);
    }
}

// Two passes over the table keep the specific options ahead of the common ones, wherever their
// rows stand. The second pass does not look at `commands`, so common options are printed for any
// set.
void ToolOptionTable::printOptions(std::ostream& out, ToolCommandSet commands) {
    for (const ToolOptionRule& rule : s_options) {
        if ((rule.commands & commands) != 0 && rule.commands != s_every) {
            printRule(out, rule);
        }
    }
    if (commands == s_every) {
        out << "COMMON options, taken by every command:\n";
    }
    for (const ToolOptionRule& rule : s_options) {
        if (rule.commands == s_every) {
            printRule(out, rule);
        }
    }
}
