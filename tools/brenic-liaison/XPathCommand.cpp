#include "tools/brenic-liaison/XPathCommand.hpp"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "platform/brenic/CatalogEntityResolver.hpp"
#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/StdInInputSource.hpp"
#include "tools/brenic-liaison/DisplayText.hpp"
#include "tools/brenic-liaison/OutlinePrinter.hpp"
#include "tools/brenic-liaison/ToolParserLiaison.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/OvrinXPathNamespaceNode.hpp"
#include "xpath/OvrinXPathResult.hpp"

namespace {

constexpr int s_exitSuccess = 0;
constexpr int s_exitDocumentError = 1;
constexpr int s_exitUsageError = 2;

const char s_usage[] =
    "usage: brenic-liaison xpath [--ns PREFIX=URI]... [--var NAME=STRING]...\n"
    "                            [--context EXPR] [--count | --string] [--mode M]\n"
    "                            [--external none|dtd|all] [--no-catalogs]\n"
    "                            [--max-steps N]\n"
    "                            EXPRESSION FILE\n"
    "\n"
    "Evaluates the XPath 1.0 EXPRESSION over FILE (\"-\" for standard input), parsed\n"
    "through the parser liaison, with the document node as context node. A node-set\n"
    "prints one node a line in document order, as outline shows it; a number, string\n"
    "or boolean prints its value. Options may stand before or after \"xpath\", as\n"
    "--name value or --name=value; \"--\" ends them.\n"
    "\n"
    "options:\n"
    "  --ns PREFIX=URI   binds PREFIX for the expressions (prefixes not bound so\n"
    "                    take the document element's namespace declarations)\n"
    "  --var NAME=STRING sets the variable $NAME to the string STRING\n"
    "  --context EXPR    evaluates EXPRESSION once for each node EXPR selects, the\n"
    "                    results separated by a line \"--\"\n"
    "  --count           prints the number of nodes of the node-set\n"
    "  --string          prints string(EXPRESSION)\n"
    "  --mode build|mapping|thread-safe\n"
    "                    how the bridge document is made (default build)\n"
    "  --external none|dtd|all\n"
    "                    what is read from local files: nothing external, the\n"
    "                    external DTD subset and parameter entities (default), or\n"
    "                    every external entity\n"
    "  --no-catalogs     resolves no identifier through the XML catalogs\n"
    "  --max-steps N     ends each evaluation, as an expression error, once it has\n"
    "                    looked at more than N nodes (N from 1)\n"
    "  --help            this text\n"
    "\n"
    "exit status: 0 evaluated, 1 document error, 2 usage or expression error\n";

enum class Output { NODES, COUNT, STRING };

struct Options {
    std::vector<std::pair<std::string, std::string>> namespaces;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string context;
    bool contextGiven = false;
    Output output = Output::NODES;
    std::string mode = "build";
    ExternalLoading external = ExternalLoading::DtdAndParameterEntities;
    bool catalogs = true;
    std::uint64_t maxSteps = 0;
    std::string expression;
    std::string file;
};

int usageError(const std::string& problem) {
    std::cerr << "brenic-liaison: xpath: " << problem << "\n"
              << "(brenic-liaison xpath --help tells the options)\n";
    return s_exitUsageError;
}

// Splits "NAME=VALUE" at its first '='; false when there is none or NAME
// is empty.
bool splitBinding(const std::string& text, std::pair<std::string, std::string>& binding) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return false;
    }
    binding = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

// The options of xpath that take a value.
bool takesValue(const std::string& name) {
    return name == "--ns" || name == "--var" || name == "--context" || name == "--mode" ||
           name == "--external" || name == "--max-steps";
}

// The words of the command line that are not options: the command word,
// EXPRESSION and FILE. A value of an option is given in the same argument
// ("--name=value") or the next one; "--" ends the options.
std::vector<std::string> operandsOf(int argc, const char* const* argv) {
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (takesValue(arg)) {
            ++i;
        } else if (arg.compare(0, 2, "--") != 0) {
            // A single '-' may begin an expression ("-1", "-count(x)").
            operands.push_back(arg);
        }
    }
    return operands;
}

// Reads the arguments into `options`; returns -1 to go on, or the exit
// status to end with.
int parseArguments(int argc, const char* const* argv, Options& options) {
    bool outputGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << s_usage;
            return s_exitSuccess;
        }
        if (arg.compare(0, 2, "--") != 0) {
            continue;
        }
        // "--name=value" or "--name value".
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        std::string value;
        if (takesValue(name)) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                return usageError(name + " needs a value");
            }
        } else if (equals != std::string::npos) {
            return usageError(name + " takes no value");
        }
        if (name == "--ns" || name == "--var") {
            std::pair<std::string, std::string> binding;
            if (!splitBinding(value, binding)) {
                return usageError(name +
                                  (name == "--ns" ? " needs PREFIX=URI" : " needs NAME=STRING"));
            }
            (name == "--ns" ? options.namespaces : options.variables).push_back(std::move(binding));
        } else if (name == "--context") {
            if (options.contextGiven) {
                return usageError("--context needs one expression");
            }
            options.context = value;
            options.contextGiven = true;
        } else if (name == "--count" || name == "--string") {
            if (outputGiven) {
                return usageError("--count and --string exclude each other");
            }
            options.output = name == "--count" ? Output::COUNT : Output::STRING;
            outputGiven = true;
        } else if (name == "--mode") {
            if (value != "build" && value != "mapping" && value != "thread-safe") {
                return usageError("--mode needs build, mapping or thread-safe");
            }
            options.mode = value;
        } else if (name == "--external") {
            if (value == "none") {
                options.external = ExternalLoading::None;
            } else if (value == "dtd") {
                options.external = ExternalLoading::DtdAndParameterEntities;
            } else if (value == "all") {
                options.external = ExternalLoading::AllLocal;
            } else {
                return usageError("--external needs none, dtd or all");
            }
        } else if (name == "--no-catalogs") {
            options.catalogs = false;
        } else if (name == "--max-steps") {
            // Decimal digits only, from 1 to 10^18.
            std::uint64_t steps = 0;
            bool valid = !value.empty() && value.size() <= 18;
            for (char c : value) {
                valid = valid && c >= '0' && c <= '9';
                steps = steps * 10 + static_cast<std::uint64_t>(c - '0');
            }
            if (!valid || steps == 0) {
                return usageError("--max-steps needs a whole number from 1");
            }
            options.maxSteps = steps;
        } else {
            return usageError("unknown option \"" + name + "\"");
        }
    }
    // The first operand is the command word.
    const std::vector<std::string> operands = operandsOf(argc, argv);
    if (operands.size() != 3) {
        return usageError(operands.size() < 2    ? "no EXPRESSION given"
                          : operands.size() == 2 ? "no FILE given"
                                                 : "more than one FILE given");
    }
    options.expression = operands[1];
    options.file = operands[2];
    return -1;
}

// Says what went wrong in an expression, and where.
void reportExpressionError(const char* which, const std::string& expression,
                           const OvrinXPathException& error) {
    std::cerr << "brenic-liaison: xpath: error in " << which;
    const std::size_t offset = error.getOffset();
    if (offset == OvrinXPathException::npos) {
        std::cerr << ": " << error.getMessage() << '\n';
        return;
    }
    std::cerr << " at offset " << offset << ": " << error.getMessage() << '\n';
    // The expression with a caret under the offset, which counts UTF-16
    // units: one column a character.
    const OvrinDOMString units = OvrinDOMString::fromUTF8(expression);
    std::size_t column = 0;
    for (std::size_t i = 0; i < offset && i < units.length(); ++i) {
        const char16_t unit = units[static_cast<OvrinDOMString::size_type>(i)];
        if (unit < 0xDC00 || unit > 0xDFFF) {
            ++column;
        }
    }
    std::cerr << "  " << expression << "\n  " << std::string(column, ' ') << "^\n";
}

void printNode(std::ostream& out, const OvrinNode& node) {
    if (OvrinXPathNamespaceNode::isNamespaceNode(node)) {
        const OvrinDOMString& prefix = node.getNodeName();
        const OvrinDOMString& uri = node.getNodeValue();
        out << "#- namespace xmlns" << (prefix.empty() ? "" : ":") << prefix << '='
            << DisplayText::quoted(uri.c_str(), uri.length()) << '\n';
    } else {
        OutlinePrinter::printLine(out, node);
    }
}

void printResult(std::ostream& out, const OvrinXPathResult& result, Output output) {
    switch (output) {
        case Output::COUNT:
            out << result.getNodes().size() << '\n';
            break;
        case Output::STRING:
            // string(): a node-set's first node's string value, any other
            // value's own.
            out << result.toString() << '\n';
            break;
        case Output::NODES:
            if (!result.isNodeSet()) {
                out << result.toString() << '\n';
                break;
            }
            for (const OvrinNode* node : result.getNodes()) {
                printNode(out, *node);
            }
            break;
    }
}

std::unique_ptr<InputSource> makeSource(const std::string& file) {
    if (file == "-") {
        return std::make_unique<StdInInputSource>();
    }
    const std::u16string path = OvrinDOMString::fromUTF8(file).c_str();
    return std::make_unique<LocalFileInputSource>(path.c_str());
}

// Evaluates and prints; exceptions of the evaluator go to the caller, with
// `inContext` telling whether the --context expression raised them.
void evaluate(const Options& options, const OvrinDocument& document, const OvrinXPath& expression,
              const OvrinXPath* context, bool& inContext) {
    OvrinXPathContext base(document);
    base.setMaxSteps(options.maxSteps);
    for (const auto& binding : options.namespaces) {
        base.setNamespace(OvrinDOMString::fromUTF8(binding.first),
                          OvrinDOMString::fromUTF8(binding.second));
    }
    if (const OvrinElement* root = document.getDocumentElement()) {
        base.setNamespaceNode(*root);
    }
    for (const auto& binding : options.variables) {
        base.setVariable(OvrinDOMString::fromUTF8(binding.first),
                         OvrinXPathResult::fromString(OvrinDOMString::fromUTF8(binding.second)));
    }
    if (context == nullptr) {
        printResult(std::cout, expression.evaluate(base), options.output);
        return;
    }
    inContext = true;
    const OvrinXPathResult contextNodes = context->evaluate(base);
    const std::vector<const OvrinNode*>& nodes = contextNodes.getNodes();
    inContext = false;
    OvrinXPathContext each = base;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) {
            std::cout << "--\n";
        }
        each.setContextNode(*nodes[i]);
        each.setPosition(i + 1, nodes.size());
        printResult(std::cout, expression.evaluate(each), options.output);
    }
}

// Compiles `text`; on an error, reports it as `which` and gives null.
std::unique_ptr<OvrinXPath> compile(const char* which, const std::string& text) {
    try {
        return std::make_unique<OvrinXPath>(OvrinXPath::compile(text));
    } catch (const OvrinXPathException& e) {
        reportExpressionError(which, text, e);
        return nullptr;
    }
}

int runParsed(const Options& options) {
    // Both expressions are compiled before the document is read: a mistake
    // in them costs no parse.
    const std::unique_ptr<OvrinXPath> expression = compile("EXPRESSION", options.expression);
    if (expression == nullptr) {
        return s_exitUsageError;
    }
    std::unique_ptr<OvrinXPath> context;
    if (options.contextGiven) {
        context = compile("--context", options.context);
        if (context == nullptr) {
            return s_exitUsageError;
        }
    }

    // The document is read as the other commands read it: by default with
    // its external DTD subset and parameter entities (so that defaults and
    // ID types declared there apply), identifiers resolved through the
    // system's XML catalogs.
    CatalogEntityResolver catalogs;
    ToolParserLiaison liaison;
    if (options.catalogs) {
        liaison.setEntityResolver(&catalogs);
    }
    liaison.setExternalLoading(options.external);
    if (options.mode == "thread-safe") {
        liaison.setThreadSafe(true);
    } else {
        liaison.setBuildBridgeNodes(options.mode == "build");
    }
    const std::unique_ptr<InputSource> source = makeSource(options.file);
    const OvrinDocument* document = nullptr;
    try {
        document = liaison.parseXMLStream(*source, OvrinDOMString());
    } catch (const SAXParseException&) {
        // The liaison has reported it on standard error.
        return s_exitDocumentError;
    }
    if (document == nullptr || liaison.getFatalErrorCount() > 0 || liaison.getErrorCount() > 0) {
        return s_exitDocumentError;
    }
    bool inContext = false;
    try {
        evaluate(options, *document, *expression, context.get(), inContext);
    } catch (const OvrinXPathException& e) {
        std::cout.flush();
        if (inContext) {
            reportExpressionError("--context", options.context, e);
        } else {
            reportExpressionError("EXPRESSION", options.expression, e);
        }
        return s_exitUsageError;
    }
    return s_exitSuccess;
}

}  // namespace

bool XPathCommand::isCommand(int argc, const char* const* argv) {
    const std::vector<std::string> operands = operandsOf(argc, argv);
    return !operands.empty() && operands[0] == "xpath";
}

int XPathCommand::run(int argc, const char* const* argv) {
    Options options;
    const int status = parseArguments(argc, argv, options);
    if (status >= 0) {
        return status;
    }
    try {
        const int result = runParsed(options);
        std::cout.flush();
        return result;
    } catch (const OvrinDOMException& e) {
        std::cerr << "brenic-liaison: node interface exception " << e.getExceptionCode() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "brenic-liaison: " << e.what() << '\n';
    }
    return s_exitDocumentError;
}
