/*
 * Applies an XSLT stylesheet to input documents and writes each result to standard output or to a
 * file. run() builds one Transformer, whose liaison, loader, parameters and compiled stylesheets
 * are shared by the inputs of that call. Normally run() compiles the stylesheet first and passes
 * it to transformFile(); when the inputs name their own, transformFile() parses the input, reads
 * the reference from it and compiles that through the same cache. The loader parses with
 * Transformer::parse(), so stylesheets, named inputs and further documents pass the same error
 * test. Errors become exit statuses, and the highest one is returned.
 */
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
#include "platform/brenic/SAXParseException.hpp"
#include "tools/brenic-liaison/ToolDiagnostics.hpp"
#include "tools/brenic-liaison/ToolInput.hpp"
#include "tools/brenic-liaison/ToolParserLiaison.hpp"
#include "tools/brenic-liaison/ToolXSLTLoader.hpp"
#include "xslt/OvrinXSLTException.hpp"
#include "xslt/OvrinXSLTMessageHandler.hpp"
#include "xslt/OvrinXSLTSerializer.hpp"
#include "xslt/OvrinXSLTStylesheet.hpp"

namespace {

// The values rise with severity, because run() combines the statuses of several files with
// std::max: 0, 2 and 1 give 2.
constexpr int s_exitSuccess = 0;
constexpr int s_exitRunError = 1;
constexpr int s_exitUsageError = 2;

// xsl:message and warnings, on standard error.
class StandardErrorMessages : public OvrinXSLTMessageHandler {
public:
    void message(const OvrinDOMString& text, bool) override {
        // Flushing first puts the result text written so far ahead of the message when both
        // streams go to the same terminal.
        std::cout.flush();
        std::cerr << text << '\n';
    }
    void warning(const OvrinDOMString& text, const OvrinDOMString& uri) override {
        // Without a URI the prefix is dropped whole, so no stray ": " is left; the serializer's
        // warnings in write() come this way.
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
    // The document's own ID lookup goes first; the walk below is needed for xml:id and plain id
    // attributes that it does not find.
    if (const OvrinElement* typed = document.getElementById(key)) {
        return typed;
    }
    static const OvrinDOMString s_xmlNamespace("http://www.w3.org/XML/1998/namespace");
    // An explicit stack replaces recursion, so a deeply nested document cannot exhaust the call
    // stack.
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
        // Children are pushed last to first, so the first child is popped next and the walk keeps
        // document order. With several matches, the first in the document therefore wins.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

// The href of the document's xml-stylesheet instruction for XSLT, or "".
std::string stylesheetHref(const OvrinDocument& document) {
    for (const OvrinNode* child = document.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        // The search ends at the document element: an instruction after it names no stylesheet for
        // the document.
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
        // Each round reads one pair and moves past its closing quote. For href="a.xsl"
        // type="text/xsl" the first '=' is at 4 and the closing quote at 11, so the value is the 5
        // characters from 6, and the next round starts at 12. Malformed data ends the loop, and
        // the pairs read before it are kept.
        while (at < data.size()) {
            const std::size_t equals = data.find('=', at);
            if (equals == std::string::npos || equals + 1 >= data.size()) {
                break;
            }
            std::string name = data.substr(at, equals - at);
            // Trims the white space that separates the pairs or surrounds the name, as in the "
            // type" left after the first pair.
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
        // operator[] gives "" for a missing pseudo-attribute, so an instruction without a type is
        // accepted. The first instruction with an accepted type decides, even when it has no href
        // and the result is "".
        const std::string type = pseudo["type"];
        if (type.empty() || type == "text/xsl" || type == "text/xml" || type == "application/xml" ||
            type == "application/xslt+xml") {
            return pseudo["href"];
        }
    }
    return std::string();
}

// The slash is kept so that a relative name can be appended directly: "docs/a.xml" gives "docs/",
// and "a.xml" gives "", the current directory.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// stylesheet() uses this to tell a '#' that belongs to a file name from one that starts an ID.
bool isFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// Holds what the files of one run share. The loader's parser captures `this`, so an object must
// stay at the address where it was constructed.
class Transformer {
public:
    Transformer(const ToolOptions& options, EntityResolver* resolver)
        : m_options(options), m_loader(m_liaison) {
        m_liaison.configure(options, false, resolver);
        m_loader.setParser([this](const std::string& path) { return parse(path); });
        // A value such as 1+1 is handed over as an expression in this loop, but as literal text in
        // the next one.
        for (const auto& [name, value] : options.transform.params) {
            m_params.setExpression(OvrinDOMString(), OvrinDOMString::fromUTF8(name),
                                   OvrinDOMString::fromUTF8(value));
        }
        for (const auto& [name, value] : options.transform.stringParams) {
            m_params.setString(OvrinDOMString(), OvrinDOMString::fromUTF8(name),
                               OvrinDOMString::fromUTF8(value));
        }
        m_transformOptions.initialModeLocalName =
            OvrinDOMString::fromUTF8(options.transform.initialMode);
    }

    // The stylesheet that `reference` names (PATH or PATH#ID), compiled, or
    // null after the error has been reported.
    const OvrinXSLTStylesheet* stylesheet(const std::string& reference) {
        // A null entry is a stylesheet that failed before. It is returned as it is, so several
        // inputs naming the same bad stylesheet get one report, while each still fails.
        const auto found = m_stylesheets.find(reference);
        if (found != m_stylesheets.end()) {
            return found->second.get();
        }
        std::string path = reference;
        std::string id;
        const std::size_t hash = reference.rfind('#');
        // The part after the last '#' is an ID unless a file of the whole name exists: "a.xml#s"
        // splits into "a.xml" and "s", but an existing file called "a#b.xsl" is opened under that
        // name.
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
            // The base is an absolute URI, so relative references in the stylesheet resolve
            // against its own location.
            const OvrinDOMString base = OvrinDOMString::fromUTF8(ToolXSLTLoader::fileURI(path));
            try {
                // Without an ID the whole document is the stylesheet, which also covers a
                // reference that ends in '#'.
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
        // A failure is stored too, as null. The map owns the stylesheet through a pointer, so the
        // address returned stays valid when other stylesheets are added.
        return (m_stylesheets[reference] = std::move(compiled)).get();
    }

    // Parses, transforms and writes one FILE; returns its exit status.
    int transformFile(const std::string& file, const OvrinXSLTStylesheet* given) {
        // Standard input is read once; a named FILE through the loader, so
        // that document('') of the same file is the same document.
        const OvrinDocument* source = file == "-" ? parse(file) : m_loader.loadPath(file);
        if (source == nullptr) {
            return s_exitRunError;
        }
        // `given` is null when the inputs name their own stylesheets; the branch below then has to
        // supply one.
        const OvrinXSLTStylesheet* sheet = given;
        if (m_options.transform.fromPI) {
            const std::string href = stylesheetHref(*source);
            if (href.empty()) {
                std::cerr << "brenic-liaison: transform: " << file
                          << " names no stylesheet in an xml-stylesheet instruction\n";
                return s_exitUsageError;
            }
            std::string path;
            // The order of the tests matters. For the input "docs/a.xml", "#s" becomes
            // "docs/a.xml#s", which stylesheet() splits again; a file: URI or an absolute path
            // becomes its local path; any other href with a colon gives "" and is refused below;
            // and "s.xsl" becomes "docs/s.xsl". The href is not empty here, so href[0] exists.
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
        // The reason has already been reported by stylesheet(), so just the status is set here.
        if (sheet == nullptr) {
            return s_exitUsageError;
        }
        return write(file, *source, *sheet);
    }

private:
    // Parses one file ("-": standard input) with the tool's diagnostics;
    // null when it cannot be read or has errors.
    const OvrinDocument* parse(const std::string& path) {
        const ToolInput input = ToolInput::open(path, false);
        ToolDiagnostics diagnostics(m_options, input, std::cerr);
        if (!input.problem.empty()) {
            diagnostics.cannotRead();
            return nullptr;
        }
        diagnostics.attach(m_liaison);
        // The liaison serves many documents, so success is judged by the errors this parse adds
        // and not by the total. If the count goes from 2 to 3, the result is null even when the
        // parser built a document.
        const unsigned int errorsBefore = m_liaison.getErrorCount();
        const OvrinDocument* document = nullptr;
        try {
            document = m_liaison.parseXMLStream(*input.source, OvrinDOMString());
        } catch (const SAXParseException&) {
            // Already reported.
        }
        // This needs the diagnostics still in place, so it comes before the presenter is reset;
        // `diagnostics` and `input` are locals and end with this call.
        diagnostics.leftOut(m_liaison);
        // The diagnostics end here: later reports take the liaison's form.
        m_liaison.setPresenter(ToolParserLiaison::Presenter());
        return m_liaison.getErrorCount() == errorsBefore ? document : nullptr;
    }

    int write(const std::string& file, const OvrinDocument& source,
              const OvrinXSLTStylesheet& sheet) {
        std::ofstream out;
        std::ostream* stream = &std::cout;
        std::string target = m_options.transform.output;
        if (!target.empty()) {
            // A trailing slash makes the target a directory: "out/" with the input "docs/a.xml"
            // gives "out/a.xml", and standard input gives "out/stdin".
            if (target.back() == '/') {
                target += file == "-" ? std::string("stdin") : fileNameOf(file);
            }
            // Opening empties an existing file before the transformation starts, so a run that
            // then fails does not leave the earlier content in place.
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
            // The loader goes along so that documents asked for during the run share its cache
            // with the inputs and stylesheets.
            sheet.transform(source, serializer, m_params, m_loader, &messages, m_transformOptions);
        } catch (const OvrinXSLTException& e) {
            reportXSLTError(e);
            return s_exitRunError;
        }
        // Buffered text may reach the disk only on close, so the stream is tested after it; a full
        // disk can show up here first. Standard output is left to the caller to flush and check.
        if (out.is_open()) {
            out.close();
            if (!out) {
                std::cerr << "brenic-liaison: transform: " << target << " cannot be written\n";
                return s_exitRunError;
            }
        }
        return s_exitSuccess;
    }

    // Borrowed from run()'s caller; parse(), transformFile() and write() read it throughout the
    // run.
    const ToolOptions& m_options;
    // Declaration order matters here: the loader is constructed with the liaison, and members are
    // destroyed in reverse, so the stylesheets go before the liaison that keeps their documents
    // alive.
    ToolParserLiaison m_liaison;
    ToolXSLTLoader m_loader;
    OvrinXSLTParameters m_params;
    OvrinXSLTTransformOptions m_transformOptions;
    std::map<std::string, std::unique_ptr<OvrinXSLTStylesheet>> m_stylesheets;
};

}  // namespace

int TransformCommand::run(const ToolOptions& options, EntityResolver* resolver) {
    try {
        Transformer transformer(options, resolver);
        const OvrinXSLTStylesheet* sheet = nullptr;
        if (!options.transform.fromPI) {
            // The stylesheet is compiled before any input is read: a static
            // error costs no parse.
            sheet = transformer.stylesheet(options.transform.stylesheet);
            // No input has been opened yet, so a bad stylesheet ends the run with 2 whatever the
            // files are like.
            if (sheet == nullptr) {
                return s_exitUsageError;
            }
        }
        int worst = s_exitSuccess;
        for (const std::string& file : options.files) {
            // A failed file does not stop the loop; the later ones are still transformed.
            worst = std::max(worst, transformer.transformFile(file, sheet));
        }
        // An exception caught below, by contrast, leaves the loop: the remaining files are skipped
        // and the status is 1.
        return worst;
    } catch (const OvrinDOMException& e) {
        std::cerr << "brenic-liaison: node interface exception " << e.getExceptionCode() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "brenic-liaison: " << e.what() << '\n';
    }
    return s_exitRunError;
}
