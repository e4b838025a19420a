#include "tools/brenic-liaison/TransformCommand.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "platform/brenic/CatalogEntityResolver.hpp"
#include "platform/brenic/ExternalLoading.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/StdInInputSource.hpp"
#include "tools/brenic-liaison/ToolParserLiaison.hpp"
#include "tools/brenic-liaison/ToolXSLTLoader.hpp"
#include "xslt/OvrinXSLTException.hpp"
#include "xslt/OvrinXSLTMessageHandler.hpp"
#include "xslt/OvrinXSLTSerializer.hpp"
#include "xslt/OvrinXSLTStylesheet.hpp"

namespace {

constexpr int s_exitSuccess = 0;
constexpr int s_exitRunError = 1;
constexpr int s_exitUsageError = 2;

const char s_usage[] =
    "usage: brenic-liaison transform [--param NAME=XPATH]... [--stringparam NAME=STRING]...\n"
    "                                [-o FILE | -o DIR/] [--initial-mode NAME] [--mode M]\n"
    "                                [--external none|dtd|all] [--no-catalogs]\n"
    "                                (STYLESHEET | --pi) FILE...\n"
    "\n"
    "Applies the XSLT 1.0 STYLESHEET to each FILE (\"-\" for standard input), both\n"
    "parsed through the parser liaison, and writes each result as the stylesheet's\n"
    "xsl:output asks. STYLESHEET may be FILE#ID, the stylesheet embedded in FILE with\n"
    "that ID. Options may stand before or after \"transform\", as --name value or\n"
    "--name=value; \"--\" ends them.\n"
    "\n"
    "options:\n"
    "  --param NAME=XPATH       sets the top-level parameter NAME to the value of the\n"
    "                           XPath expression XPATH\n"
    "  --stringparam NAME=STRING\n"
    "                           sets the top-level parameter NAME to STRING\n"
    "  -o, --output FILE        writes the result to FILE; -o DIR/ writes each FILE's\n"
    "                           result to DIR/ under the input's own name\n"
    "  --pi                     takes each FILE's stylesheet from its xml-stylesheet\n"
    "                           processing instruction\n"
    "  --initial-mode NAME      processes the source's root in mode NAME\n"
    "  --mode build|mapping|thread-safe\n"
    "                           how the bridge documents are made (default build)\n"
    "  --external none|dtd|all  what is read from local files besides the documents:\n"
    "                           nothing, the external DTD subset and parameter\n"
    "                           entities (default), or every external entity\n"
    "  --no-catalogs            resolves no identifier through the XML catalogs\n"
    "  --help                   this text\n"
    "\n"
    "exit status: 0 transformed, 1 run-time error, terminated or unreadable input,\n"
    "2 usage error or a stylesheet that does not compile\n";

struct Options {
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::pair<std::string, std::string>> stringParams;
    std::string output;
    bool fromPI = false;
    std::string initialMode;
    std::string mode = "build";
    ExternalLoading external = ExternalLoading::DtdAndParameterEntities;
    bool catalogs = true;
    std::string stylesheet;
    std::vector<std::string> files;
};

int usageError(const std::string& problem) {
    std::cerr << "brenic-liaison: transform: " << problem << "\n"
              << "(brenic-liaison transform --help tells the options)\n";
    return s_exitUsageError;
}

bool takesValue(const std::string& name) {
    return name == "--param" || name == "--stringparam" || name == "-o" || name == "--output" ||
           name == "--initial-mode" || name == "--mode" || name == "--external";
}

// The words that are not options: the command word, STYLESHEET and FILEs.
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
        }
    }
    return operands;
}

bool splitBinding(const std::string& text, std::pair<std::string, std::string>& binding) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return false;
    }
    binding = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

// Reads the arguments into `options`; returns -1 to go on, or the exit
// status to end with.
int parseArguments(int argc, const char* const* argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << s_usage;
            return s_exitSuccess;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            continue;
        }
        const std::size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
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
        if (name == "--param" || name == "--stringparam") {
            std::pair<std::string, std::string> binding;
            if (!splitBinding(value, binding)) {
                return usageError(name +
                                  (name == "--param" ? " needs NAME=XPATH" : " needs NAME=STRING"));
            }
            (name == "--param" ? options.params : options.stringParams)
                .push_back(std::move(binding));
        } else if (name == "-o" || name == "--output") {
            if (!options.output.empty() || value.empty()) {
                return usageError("-o needs one FILE or DIR/");
            }
            options.output = value;
        } else if (name == "--pi") {
            options.fromPI = true;
        } else if (name == "--initial-mode") {
            options.initialMode = value;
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
        } else {
            return usageError("unknown option \"" + name + "\"");
        }
    }
    std::vector<std::string> operands = operandsOf(argc, argv);
    operands.erase(operands.begin());  // the command word
    if (!options.fromPI) {
        if (operands.empty()) {
            return usageError("no STYLESHEET given");
        }
        options.stylesheet = operands.front();
        operands.erase(operands.begin());
    }
    if (operands.empty()) {
        return usageError("no FILE given");
    }
    options.files = std::move(operands);
    const bool toDirectory = !options.output.empty() && options.output.back() == '/';
    if (options.files.size() > 1 && !options.output.empty() && !toDirectory) {
        return usageError("several FILEs write to a directory: -o DIR/");
    }
    return -1;
}

// xsl:message and warnings, on standard error.
class StandardErrorMessages : public OvrinXSLTMessageHandler {
public:
    void message(const OvrinDOMString& text, bool) override {
        std::cout.flush();
        std::cerr << text << '\n';
    }
    void warning(const OvrinDOMString& text, const OvrinDOMString& uri) override {
        std::cerr << "brenic-liaison: transform: " << (uri.empty() ? "" : uri.toUTF8() + ": ")
                  << "warning: " << text << '\n';
    }
};

void reportXSLTError(const OvrinXSLTException& error) {
    std::cout.flush();
    std::cerr << "brenic-liaison: transform: ";
    if (!error.getURI().empty()) {
        std::cerr << error.getURI();
        if (error.getLine() != 0) {
            std::cerr << ':' << error.getLine() << ':' << error.getColumn();
        }
        std::cerr << ": ";
    }
    std::cerr << OvrinXSLTException::kindName(error.getKind()) << ": " << error.getMessage()
              << '\n';
}

// The first element at or below `node` whose ID is `id`: an attribute
// typed ID, xml:id, or an id attribute of an xsl:stylesheet element.
const OvrinElement* elementWithId(const OvrinDocument& document, const std::string& id) {
    const OvrinDOMString key = OvrinDOMString::fromUTF8(id);
    if (const OvrinElement* typed = document.getElementById(key)) {
        return typed;
    }
    static const OvrinDOMString s_xmlNamespace("http://www.w3.org/XML/1998/namespace");
    std::vector<const OvrinNode*> pending{&document};
    while (!pending.empty()) {
        const OvrinNode* node = pending.back();
        pending.pop_back();
        if (node->getNodeType() == OvrinNode::ELEMENT_NODE) {
            const auto* element = static_cast<const OvrinElement*>(node);
            if (element->getAttributeNS(s_xmlNamespace, OvrinDOMString("id")) == key ||
                element->getAttribute(OvrinDOMString("id")) == key) {
                return element;
            }
        }
        std::vector<const OvrinNode*> children;
        for (const OvrinNode* child = node->getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            children.push_back(child);
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

// The href of the document's xml-stylesheet instruction for XSLT, or "".
std::string stylesheetHref(const OvrinDocument& document) {
    for (const OvrinNode* child = document.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == OvrinNode::ELEMENT_NODE) {
            break;
        }
        if (child->getNodeType() != OvrinNode::PROCESSING_INSTRUCTION_NODE ||
            child->getNodeName().toUTF8() != "xml-stylesheet") {
            continue;
        }
        // Pseudo-attributes: name="value" or name='value'.
        const std::string data = child->getNodeValue().toUTF8();
        std::map<std::string, std::string> pseudo;
        std::size_t at = 0;
        while (at < data.size()) {
            const std::size_t equals = data.find('=', at);
            if (equals == std::string::npos || equals + 1 >= data.size()) {
                break;
            }
            std::string name = data.substr(at, equals - at);
            name.erase(0, name.find_first_not_of(" \t\r\n"));
            name.erase(name.find_last_not_of(" \t\r\n") + 1);
            const char quote = data[equals + 1];
            const std::size_t close = data.find(quote, equals + 2);
            if ((quote != '"' && quote != '\'') || close == std::string::npos) {
                break;
            }
            pseudo[name] = data.substr(equals + 2, close - equals - 2);
            at = close + 1;
        }
        const std::string type = pseudo["type"];
        if (type.empty() || type == "text/xsl" || type == "text/xml" || type == "application/xml" ||
            type == "application/xslt+xml") {
            return pseudo["href"];
        }
    }
    return std::string();
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

class Transformer {
public:
    explicit Transformer(const Options& options) : m_options(options), m_loader(m_liaison) {
        if (options.catalogs) {
            m_liaison.setEntityResolver(&m_catalogs);
        }
        m_liaison.setExternalLoading(options.external);
        if (options.mode == "thread-safe") {
            m_liaison.setThreadSafe(true);
        } else {
            m_liaison.setBuildBridgeNodes(options.mode == "build");
        }
        for (const auto& [name, value] : options.params) {
            m_params.setExpression(OvrinDOMString(), OvrinDOMString::fromUTF8(name),
                                   OvrinDOMString::fromUTF8(value));
        }
        for (const auto& [name, value] : options.stringParams) {
            m_params.setString(OvrinDOMString(), OvrinDOMString::fromUTF8(name),
                               OvrinDOMString::fromUTF8(value));
        }
        m_transformOptions.initialModeLocalName = OvrinDOMString::fromUTF8(options.initialMode);
    }

    // The stylesheet that `reference` names (PATH or PATH#ID), compiled, or
    // null after the error has been reported.
    const OvrinXSLTStylesheet* stylesheet(const std::string& reference) {
        const auto found = m_stylesheets.find(reference);
        if (found != m_stylesheets.end()) {
            return found->second.get();
        }
        std::string path = reference;
        std::string id;
        const std::size_t hash = reference.rfind('#');
        if (hash != std::string::npos && !isFile(reference)) {
            path = reference.substr(0, hash);
            id = reference.substr(hash + 1);
        }
        std::unique_ptr<OvrinXSLTStylesheet> compiled;
        const OvrinDocument* document = m_loader.loadPath(path);
        if (document == nullptr) {
            std::cerr << "brenic-liaison: transform: the stylesheet " << path
                      << " cannot be read\n";
        } else {
            const OvrinDOMString base = OvrinDOMString::fromUTF8(ToolXSLTLoader::fileURI(path));
            try {
                if (id.empty()) {
                    compiled = std::make_unique<OvrinXSLTStylesheet>(
                        OvrinXSLTStylesheet::compile(*document, base, m_loader));
                } else if (const OvrinElement* element = elementWithId(*document, id)) {
                    compiled = std::make_unique<OvrinXSLTStylesheet>(
                        OvrinXSLTStylesheet::compile(*element, base, m_loader));
                } else {
                    std::cerr << "brenic-liaison: transform: " << path
                              << " has no element with ID \"" << id << "\"\n";
                }
            } catch (const OvrinXSLTException& e) {
                reportXSLTError(e);
            }
        }
        return (m_stylesheets[reference] = std::move(compiled)).get();
    }

    // Parses, transforms and writes one FILE; returns its exit status.
    int transformFile(const std::string& file, const OvrinXSLTStylesheet* given) {
        const OvrinDocument* source = nullptr;
        if (file == "-") {
            StdInInputSource input;
            try {
                source = m_liaison.parseXMLStream(input, OvrinDOMString());
            } catch (const SAXParseException&) {
                return s_exitRunError;
            }
        } else {
            source = m_loader.loadPath(file);
        }
        if (source == nullptr) {
            return s_exitRunError;
        }
        const OvrinXSLTStylesheet* sheet = given;
        if (m_options.fromPI) {
            const std::string href = stylesheetHref(*source);
            if (href.empty()) {
                std::cerr << "brenic-liaison: transform: " << file
                          << " names no stylesheet in an xml-stylesheet instruction\n";
                return s_exitUsageError;
            }
            std::string path;
            const std::string reference = href[0] == '#'                       ? file + href
                                          : ToolXSLTLoader::pathOf(href, path) ? path
                                          : href.find(':') != std::string::npos
                                              ? std::string()
                                              : directoryOf(file) + href;
            if (reference.empty()) {
                std::cerr << "brenic-liaison: transform: " << href
                          << ": only local files are read (file: URIs)\n";
                return s_exitUsageError;
            }
            sheet = stylesheet(reference);
        }
        if (sheet == nullptr) {
            return s_exitUsageError;
        }
        return write(file, *source, *sheet);
    }

private:
    int write(const std::string& file, const OvrinDocument& source,
              const OvrinXSLTStylesheet& sheet) {
        std::ofstream out;
        std::ostream* stream = &std::cout;
        std::string target = m_options.output;
        if (!target.empty()) {
            if (target.back() == '/') {
                target += file == "-" ? std::string("stdin") : fileNameOf(file);
            }
            out.open(target, std::ios::binary);
            if (!out) {
                std::cerr << "brenic-liaison: transform: " << target << " cannot be written\n";
                return s_exitRunError;
            }
            stream = &out;
        }
        StandardErrorMessages messages;
        try {
            OvrinXSLTSerializer serializer(
                *stream, sheet.getOutputProperties(), [&messages](const std::string& text) {
                    messages.warning(OvrinDOMString::fromUTF8(text), OvrinDOMString());
                });
            sheet.transform(source, serializer, m_params, m_loader, &messages, m_transformOptions);
        } catch (const OvrinXSLTException& e) {
            reportXSLTError(e);
            return s_exitRunError;
        }
        if (out.is_open()) {
            out.close();
            if (!out) {
                std::cerr << "brenic-liaison: transform: " << target << " cannot be written\n";
                return s_exitRunError;
            }
        }
        return s_exitSuccess;
    }

    const Options& m_options;
    CatalogEntityResolver m_catalogs;
    ToolParserLiaison m_liaison;
    ToolXSLTLoader m_loader;
    OvrinXSLTParameters m_params;
    OvrinXSLTTransformOptions m_transformOptions;
    std::map<std::string, std::unique_ptr<OvrinXSLTStylesheet>> m_stylesheets;
};

int runParsed(const Options& options) {
    Transformer transformer(options);
    const OvrinXSLTStylesheet* sheet = nullptr;
    if (!options.fromPI) {
        // The stylesheet is compiled before any input is read: a static
        // error costs no parse.
        sheet = transformer.stylesheet(options.stylesheet);
        if (sheet == nullptr) {
            return s_exitUsageError;
        }
    }
    int worst = s_exitSuccess;
    for (const std::string& file : options.files) {
        worst = std::max(worst, transformer.transformFile(file, sheet));
    }
    return worst;
}

}  // namespace

bool TransformCommand::isCommand(int argc, const char* const* argv) {
    const std::vector<std::string> operands = operandsOf(argc, argv);
    return !operands.empty() && operands[0] == "transform";
}

int TransformCommand::run(int argc, const char* const* argv) {
    Options options;
    const int status = parseArguments(argc, argv, options);
    if (status >= 0) {
        return status;
    }
    try {
        const int result = runParsed(options);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "brenic-liaison: transform: standard output cannot be written\n";
            return std::max(result, s_exitRunError);
        }
        return result;
    } catch (const OvrinDOMException& e) {
        std::cerr << "brenic-liaison: node interface exception " << e.getExceptionCode() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "brenic-liaison: " << e.what() << '\n';
    }
    return s_exitRunError;
}
