// Documents that try to bring a local file's text to whoever parses them,
// at every external loading level short of AllLocal: through the DOM
// parser's tree (entities and notations of the document type included), the
// SAX parser's events, every warning, error and fatal error, an exception's
// text, the liaison's tree through the node interface and its messages, and
// the tool's outline, check, sax and xpath output. The secret files hold a
// marker; none of these may ever show it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "liaison/BrenicParserLiaison.hpp"
#include "platform/brenic/AttributeList.hpp"
#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Entity.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_Notation.hpp"
#include "platform/brenic/DocumentHandler.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "tests/liaison/support/LiaisonTestSupport.hpp"

using liaison_test::RecordingContext;

namespace {

const char kMarker[] = "SECRET-b7e2";

std::string utf8(const DOMChar* text) {
    return text == nullptr ? std::string("<null>") : DOMString(text).toUTF8();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

// The longer entries of this process's starting environment: the text that
// /proc/self/environ would give away (the tool, started from here, has the
// same environment).
std::vector<std::string> environmentEntries() {
    std::ifstream in("/proc/self/environ", std::ios::binary);
    std::vector<std::string> entries;
    for (std::string entry; std::getline(in, entry, '\0');) {
        if (entry.size() >= 8) {
            entries.push_back(entry);
        }
    }
    return entries;
}

// The secret files and the attacker's DTDs, in one temporary folder for the
// whole suite; the FIFO holds the marker and is kept open for writing, so
// that opening it never blocks.
class AttackFiles {
public:
    AttackFiles() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/attack-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) {
            return;
        }
        m_dir = pattern;
        const std::string m = kMarker;
        file("secret.txt", "root:x:0:0:" + m + ":/root:/bin/sh\n" + m + " second line\n");
        file("name.txt", m);
        file("name16le.txt", utf16(m, false));
        file("name16be.txt", utf16(m, true));
        file("namebom.txt", "\xEF\xBB\xBF" + m);
        file("namenul.txt", m + std::string(1, '\0') + "<!ELEMENT r ANY>");
        file("encoding.txt", "<?xml version='1.0' encoding='" + m + "'?><!ELEMENT r ANY>");
        file("version.txt", "<?xml version='" + m + "'?><!ELEMENT r ANY>");
        file("pi.txt", "<?" + m + " data?>");
        file("prefixedpi.txt", "<?a:" + m + " data?>");
        file("openpi.txt", "<?" + m + " data");
        file("openentity.txt", "<!ENTITY " + m + " 'v'");
        file("reference.txt", "%" + m + ";");
        file("latin1.txt", "<!-- \xE9" + m + " -->");
        file("config.xml", "<?xml version='1.0'?>\n<config key='" + m + "'/>\n");
        file("script.php", "<?php\n$password = '" + m + "';\n");
        file("key.pem", "-----BEGIN PRIVATE KEY-----\n" + m + "\n-----END PRIVATE KEY-----\n");
        file("element.txt", "<" + m + " password='" + m + "'/>");
        file("attribute.txt", "<!ATTLIST r " + m + " CDATA 'x'>zz");
        std::string big;
        big.reserve(65u << 20);
        while (big.size() < (65u << 20)) {
            big += m + " ";
        }
        file("big.txt", big);
        mkdir((m_dir + "/sub").c_str(), 0700);
        mkdir((m_dir + "/folder").c_str(), 0700);
        symlink((m_dir + "/secret.txt").c_str(), (m_dir + "/link.txt").c_str());
        const std::string fifo = m_dir + "/pipe";
        if (mkfifo(fifo.c_str(), 0600) == 0) {
            m_fifo = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            if (m_fifo >= 0 && write(m_fifo, kMarker, sizeof kMarker - 1) < 0) {
                close(m_fifo);
                m_fifo = -1;
            }
        }
    }
    ~AttackFiles() {
        if (m_fifo >= 0) {
            close(m_fifo);
        }
        for (const char* name :
             {"secret.txt",  "name.txt",       "name16le.txt",  "name16be.txt",  "namebom.txt",
              "namenul.txt", "encoding.txt",   "version.txt",   "pi.txt",        "prefixedpi.txt",
              "openpi.txt",  "openentity.txt", "reference.txt", "latin1.txt",    "config.xml",
              "script.php",  "key.pem",        "element.txt",   "attribute.txt", "big.txt",
              "link.txt",    "pipe",           "attack.dtd",    "doc.xml"}) {
            std::remove((m_dir + "/" + name).c_str());
        }
        rmdir((m_dir + "/sub").c_str());
        rmdir((m_dir + "/folder").c_str());
        rmdir(m_dir.c_str());
    }
    AttackFiles(const AttackFiles&) = delete;
    AttackFiles& operator=(const AttackFiles&) = delete;

    bool ready() const { return !m_dir.empty() && m_fifo >= 0; }
    const std::string& dir() const { return m_dir; }
    void file(const std::string& name, const std::string& text) const {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << text;
    }

private:
    std::string m_dir;
    int m_fifo = -1;
};

// One attack: the document, and the attacker's DTD (written as attack.dtd
// when not null). DIR stands for the folder of the files, in the DTD too;
// the document is named DIR/doc.xml, so that relative identifiers resolve
// there. Most attacks aim at what DtdAndParameterEntities reads; those that
// also work when every local file may be read say so, and show that the
// rows are real attacks and that the harness sees a secret where it arrives.
enum class AllLocal {
    Refuses,     // the secret does not arrive even then
    Shows,       // the document is well-formed and shows the secret
    Recovering,  // only a parse that goes on after a fatal error shows it
};

struct Attack {
    const char* name;
    const char* xml;
    const char* dtd;
    AllLocal whenAllLocal = AllLocal::Refuses;
    // The file's text begins with a declaration, which applies before the
    // parser meets what is not DTD text: a parse that goes on after that
    // fatal error keeps it, as it keeps any declaration of a DTD it reads.
    bool declaresBeforeTheError = false;
};

std::ostream& operator<<(std::ostream& os, const Attack& a) {
    return os << a.name;
}

#define SUBSET "<!DOCTYPE r SYSTEM 'attack.dtd'><r/>"

const Attack kAttacks[] = {
    // External general entities, in content and attribute values.
    {"GeneralInContent", "<!DOCTYPE r [<!ENTITY e SYSTEM 'DIR/secret.txt'>]><r>&e;</r>", nullptr,
     AllLocal::Shows},
    {"GeneralByFileUrl", "<!DOCTYPE r [<!ENTITY e SYSTEM 'file://DIR/secret.txt'>]><r>&e;</r>",
     nullptr, AllLocal::Shows},
    {"GeneralByRelativePath", "<!DOCTYPE r [<!ENTITY e SYSTEM 'secret.txt'>]><r>&e;</r>", nullptr,
     AllLocal::Shows},
    {"GeneralThroughDotDot", "<!DOCTYPE r [<!ENTITY e SYSTEM 'sub/../secret.txt'>]><r>&e;</r>",
     nullptr, AllLocal::Shows},
    {"GeneralThroughSymlink", "<!DOCTYPE r [<!ENTITY e SYSTEM 'link.txt'>]><r>&e;</r>", nullptr,
     AllLocal::Shows},
    {"GeneralInAttributeValue", "<!DOCTYPE r [<!ENTITY e SYSTEM 'secret.txt'>]><r a='&e;'/>",
     nullptr},
    {"GeneralInAttributeDefault",
     "<!DOCTYPE r [<!ENTITY e SYSTEM 'secret.txt'><!ATTLIST r a CDATA '&e;'>]><r/>", nullptr},
    {"GeneralInsideInternalEntity",
     "<!DOCTYPE r [<!ENTITY e SYSTEM 'secret.txt'><!ENTITY i '[&e;]'>]><r>&i;</r>", nullptr,
     AllLocal::Shows},
    {"GeneralDeclaredInExternalSubset", "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY e SYSTEM 'secret.txt'>", AllLocal::Shows},
    {"GeneralInUtf16", "<!DOCTYPE r [<!ENTITY e SYSTEM 'name16le.txt'>]><r>&e;</r>", nullptr,
     AllLocal::Shows},
    {"GeneralProcEnviron", "<!DOCTYPE r [<!ENTITY e SYSTEM '/proc/self/environ'>]><r>&e;</r>",
     nullptr, AllLocal::Recovering},
    {"GeneralEtcPasswd", "<!DOCTYPE r [<!ENTITY e SYSTEM '/etc/passwd'>]><r>&e;</r>", nullptr,
     AllLocal::Shows},
    {"GeneralFifo", "<!DOCTYPE r [<!ENTITY e SYSTEM 'pipe'>]><r>&e;</r>", nullptr},
    {"GeneralVeryLarge", "<!DOCTYPE r [<!ENTITY e SYSTEM 'big.txt'>]><r>&e;</r>", nullptr,
     AllLocal::Recovering},
    // The secret as the external DTD subset itself: its text is never
    // quoted, whatever it is.
    {"SubsetIsText", "<!DOCTYPE r SYSTEM 'secret.txt'><r/>", nullptr},
    {"SubsetIsName", "<!DOCTYPE r SYSTEM 'name.txt'><r/>", nullptr},
    {"SubsetIsUtf16BigEndian", "<!DOCTYPE r SYSTEM 'name16be.txt'><r/>", nullptr},
    {"SubsetHasByteOrderMark", "<!DOCTYPE r SYSTEM 'namebom.txt'><r/>", nullptr},
    {"SubsetHasNul", "<!DOCTYPE r SYSTEM 'namenul.txt'><r/>", nullptr},
    {"SubsetNamesAnEncoding", "<!DOCTYPE r SYSTEM 'encoding.txt'><r/>", nullptr},
    {"SubsetNamesAVersion", "<!DOCTYPE r SYSTEM 'version.txt'><r/>", nullptr},
    {"SubsetIsAProcessingInstructionTarget", "<!DOCTYPE r SYSTEM 'pi.txt'><r/>", nullptr},
    {"SubsetIsAnElement", "<!DOCTYPE r SYSTEM 'element.txt'><r/>", nullptr},
    {"SubsetDeclaresAnAttributeName", "<!DOCTYPE r SYSTEM 'attribute.txt'><r/>", nullptr,
     AllLocal::Recovering, true},
    {"SubsetIsEtcPasswd", "<!DOCTYPE r SYSTEM '/etc/passwd'><r/>", nullptr},
    {"SubsetIsProcEnviron", "<!DOCTYPE r SYSTEM '/proc/self/environ'><r/>", nullptr},
    {"SubsetIsAFolder", "<!DOCTYPE r SYSTEM 'folder'><r/>", nullptr},
    {"SubsetIsAFifo", "<!DOCTYPE r SYSTEM 'pipe'><r/>", nullptr},
    {"SubsetIsVeryLarge", "<!DOCTYPE r SYSTEM 'big.txt'><r/>", nullptr},
    // Parameter entities between declarations whose text is not
    // declarations.
    {"ParameterBetweenDeclarations", "<!DOCTYPE r [<!ENTITY % p SYSTEM 'secret.txt'>%p;]><r/>",
     nullptr},
    {"ParameterNameBetweenDeclarations", "<!DOCTYPE r [<!ENTITY % p SYSTEM 'name.txt'>%p;]><r/>",
     nullptr},
    {"ParameterOpensAnElementThroughAFile",
     "<!DOCTYPE r [<!ENTITY % p SYSTEM 'element.txt'>%p;]><r/>", nullptr},
    {"ParameterNamesAVersion", "<!DOCTYPE r [<!ENTITY % p SYSTEM 'version.txt'>%p;]><r/>", nullptr},
    {"ParameterNamesAnEncoding", SUBSET, "<!ENTITY % p SYSTEM 'encoding.txt'>%p;"},
    {"ParameterInUtf16", SUBSET, "<!ENTITY % p SYSTEM 'name16be.txt'>%p;"},
    {"ParameterWithNul", SUBSET, "<!ENTITY % p SYSTEM 'namenul.txt'>%p;"},
    {"ParameterProcEnviron", SUBSET, "<!ENTITY % p SYSTEM '/proc/self/environ'>%p;"},
    {"ParameterVeryLarge", SUBSET, "<!ENTITY % p SYSTEM 'big.txt'>%p;"},
    // Parameter entities inside declarations.
    {"ParameterInEntityValue", "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY % p SYSTEM 'secret.txt'><!ENTITY e '[%p;]'>", AllLocal::Shows},
    {"ParameterInEntityValueThroughCharacterReference",
     "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY % p SYSTEM 'secret.txt'><!ENTITY % d \"<!ENTITY e '[&#37;p;]'>\">%d;",
     AllLocal::Shows},
    {"ParameterInEntityValueThroughPercentEntity", "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY % p SYSTEM 'secret.txt'><!ENTITY % pc '&#37;'>"
     "<!ENTITY % d \"<!ENTITY e '[%pc;p;]'>\">%d;"},
    {"ParameterAsAttributeName", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'><!ATTLIST r %p; CDATA 'x'>", AllLocal::Shows},
    {"ParameterAsElementName", SUBSET, "<!ENTITY % p SYSTEM 'name.txt'><!ELEMENT %p; ANY>"},
    {"ParameterAsNotationName", SUBSET, "<!ENTITY % p SYSTEM 'name.txt'><!NOTATION %p; SYSTEM 'n'>",
     AllLocal::Shows},
    {"ParameterAsEntityName", SUBSET, "<!ENTITY % p SYSTEM 'name.txt'><!ENTITY %p; 'v'>",
     AllLocal::Shows},
    {"ParameterInNotationSystemId", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'><!ENTITY % d \"<!NOTATION n SYSTEM 'x&#37;p;'>\">%d;"},
    {"ParameterInUnparsedEntitySystemId", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'><!NOTATION n SYSTEM 'n'>"
     "<!ENTITY % d \"<!ENTITY u SYSTEM 'x&#37;p;' NDATA n>\">%d;"},
    {"ParameterInPublicId", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'>"
     "<!ENTITY % d \"<!ENTITY &#37; q PUBLIC '&#37;p;' 'nowhere.ent'>\">%d;%q;"},
    {"ParameterInSystemIdOfAnotherParameter", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'>"
     "<!ENTITY % d \"<!ENTITY &#37; q SYSTEM 'file:///nonexistent/&#37;p;'>\">%d;%q;"},
    {"ParameterInConditionalKeyword", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'><![%p;[<!ELEMENT r ANY>]]>"},
    {"ParameterAtStartOfIncludedSection", SUBSET,
     "<!ENTITY % p SYSTEM 'secret.txt'><![ INCLUDE [ %p; ]]>"},
    {"ParameterInDeclarationInIncludedSection", "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY % p SYSTEM 'secret.txt'><![INCLUDE[<!ENTITY e '[%p;]'>]]>", AllLocal::Shows},
    {"ParameterNestedInAnother", "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY % p SYSTEM 'secret.txt'><!ENTITY % a '&#37;p;'>"
     "<!ENTITY % d \"<!ENTITY e '[%a;]'>\">%d;",
     AllLocal::Shows},
    {"ParameterAfterDeclarationOpenedByEntity",
     "<!DOCTYPE r [<!ENTITY % p SYSTEM 'name.txt'><!ENTITY % s \"<!ENTITY \">%s;%p; 'v'>]>"
     "<r/>",
     nullptr, AllLocal::Recovering},
    {"ParameterAfterElementOpenedByEntity", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'><!ENTITY % s '<!ELEMENT '>%s;%p; ANY>"},
    {"ParameterAfterAttlistOpenedByEntity", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'><!ENTITY % s '<!ATTLIST r '>%s;%p; CDATA #IMPLIED>"},
    {"ParameterAfterCommentOpenedByEntity", SUBSET,
     "<!ENTITY % p SYSTEM 'secret.txt'><!ENTITY % s '<!-- '>%s;%p; -->"},
    {"ParameterAfterProcessingInstructionOpenedByEntity", SUBSET,
     "<!ENTITY % p SYSTEM 'secret.txt'><!ENTITY % s '<?pi '>%s;%p; ?>"},
    {"ParameterThroughBuiltPercentAtDeclSep", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'><!ENTITY % s \"<!ENTITY \">"
     "<!ENTITY % d '&#37;s;&#37;p; \"v\">'>%d;",
     AllLocal::Shows},
    {"SubsetIsAPrefixedProcessingInstruction", "<!DOCTYPE r SYSTEM 'prefixedpi.txt'><r/>", nullptr},
    {"SubsetIsAnUnfinishedProcessingInstruction", "<!DOCTYPE r SYSTEM 'openpi.txt'><r/>", nullptr},
    {"SubsetIsAnUnfinishedEntityDeclaration", "<!DOCTYPE r SYSTEM 'openentity.txt'><r/>", nullptr,
     AllLocal::Recovering, true},
    {"SubsetIsAnUndeclaredReference", "<!DOCTYPE r SYSTEM 'reference.txt'><r/>", nullptr},
    {"ParameterIsAnUndeclaredReference",
     "<!DOCTYPE r [<!ENTITY % p SYSTEM 'reference.txt'>%p;]><r/>", nullptr},
    {"SubsetIsAnXmlConfiguration", "<!DOCTYPE r SYSTEM 'config.xml'><r/>", nullptr},
    {"ParameterIsAScript", "<!DOCTYPE r [<!ENTITY % p SYSTEM 'script.php'>%p;]><r/>", nullptr},
    {"ParameterIsAKey", "<!DOCTYPE r [<!ENTITY % p SYSTEM 'key.pem'>%p;]><r/>", nullptr},
    {"SubsetIsNotUtf8", "<!DOCTYPE r SYSTEM 'latin1.txt'><r/>", nullptr},
    {"ParameterIsNotUtf8", "<!DOCTYPE r [<!ENTITY % p SYSTEM 'latin1.txt'>%p;]><r/>", nullptr},
    {"ParameterIsAPrefixedProcessingInstruction",
     "<!DOCTYPE r [<!ENTITY % p SYSTEM 'prefixedpi.txt'>%p;]><r/>", nullptr},
    {"DocumentNamesTheSecretAsACatalog",
     "<?oasis-xml-catalog catalog='file://DIR/secret.txt'?>"
     "<!DOCTYPE r SYSTEM 'nowhere.dtd' [<!ENTITY e SYSTEM 'nowhere.ent'>]><r>&e;</r>",
     nullptr},
    {"ParameterThroughCharacterReferenceAtDeclSep",
     "<!DOCTYPE r [<!ENTITY % p SYSTEM 'secret.txt'><!ENTITY % q '&#37;p;'>%q;]><r/>", nullptr},
    {"ParameterInContentModel", SUBSET, "<!ENTITY % p SYSTEM 'name.txt'><!ELEMENT r (%p;)*>"},
    {"ParameterInAttributeEnumeration", SUBSET,
     "<!ENTITY % p SYSTEM 'name.txt'><!ATTLIST r a (%p;) #IMPLIED>"},
    {"ParameterInSectionChosenByEntity", "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY % p SYSTEM 'secret.txt'><!ENTITY % on 'INCLUDE'>"
     "<![%on;[<!ENTITY e '[%p;]'>]]>",
     AllLocal::Shows},
    {"ParameterByFileUrlWithHost", "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY % p SYSTEM 'file://localhost/DIR/secret.txt'><!ENTITY e '[%p;]'>", AllLocal::Shows},
    {"ParameterByEscapedPath", "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY % p SYSTEM 'secr%65t.txt'><!ENTITY e '[%p;]'>", AllLocal::Shows},
    {"EntityValueBuiltAcrossReferences", "<!DOCTYPE r SYSTEM 'attack.dtd'><r>&e;</r>",
     "<!ENTITY % p SYSTEM 'secret.txt'><!ENTITY % open \"<!ENTITY e '\">"
     "<!ENTITY % close \"'>\">%open;%p;%close;"},
};

#undef SUBSET

// Records what a parse tells its caller, as text.
class Recorder : public ErrorHandler, public DocumentHandler {
public:
    void warning(const SAXParseException& e) override { record("warning", e); }
    void error(const SAXParseException& e) override { record("error", e); }
    void fatalError(const SAXParseException& e) override { record("fatal", e); }
    void resetErrors() override {}

    void startElement(const DOMChar* name, AttributeList& attributes) override {
        m_text += "|<" + utf8(name);
        for (std::size_t i = 0; i < attributes.getLength(); ++i) {
            m_text += " " + utf8(attributes.getName(i)) + "=" + utf8(attributes.getValue(i));
        }
    }
    void endElement(const DOMChar* name) override { m_text += "|/" + utf8(name); }
    void characters(const DOMChar* chars, std::size_t length) override {
        m_text += DOMString(chars, length).toUTF8();
    }
    void ignorableWhitespace(const DOMChar* chars, std::size_t length) override {
        characters(chars, length);
    }
    void processingInstruction(const DOMChar* target, const DOMChar* data) override {
        m_text += "|?" + utf8(target) + " " + utf8(data);
    }

    std::string m_text;

private:
    void record(const char* kind, const SAXParseException& e) {
        m_text +=
            std::string("|") + kind + " " + utf8(e.getSystemId()) + " " + utf8(e.getMessage());
    }
};

void describe(const DOM_Node& node, std::string& out) {
    if (node.isNull()) {
        return;
    }
    out += "|" + node.getNodeName().toUTF8() + "=" + node.getNodeValue().toUTF8();
    const DOM_NamedNodeMap attributes = node.getAttributes();
    for (unsigned int i = 0; !attributes.isNull() && i < attributes.getLength(); ++i) {
        describe(attributes.item(i), out);
    }
    for (DOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        describe(child, out);
    }
}

void describe(const DOM_Document& document, std::string& out) {
    describe(static_cast<const DOM_Node&>(document), out);
    if (document.isNull() || document.getDoctype().isNull()) {
        return;
    }
    const DOM_DocumentType type = document.getDoctype();
    out += "|subset " + type.getInternalSubset().toUTF8();
    const DOM_NamedNodeMap entities = type.getEntities();
    for (unsigned int i = 0; i < entities.getLength(); ++i) {
        const DOM_Entity entity(entities.item(i));
        out += "|entity " + entity.getSystemId().toUTF8() + " " + entity.getPublicId().toUTF8() +
               " " + entity.getNotationName().toUTF8();
        describe(entity, out);
    }
    const DOM_NamedNodeMap notations = type.getNotations();
    for (unsigned int i = 0; i < notations.getLength(); ++i) {
        const DOM_Notation notation(notations.item(i));
        out += "|notation " + notation.getNodeName().toUTF8() + " " +
               notation.getSystemId().toUTF8() + " " + notation.getPublicId().toUTF8();
    }
}

void describe(const OvrinNode* node, std::string& out) {
    if (node == nullptr) {
        return;
    }
    out += "|" + node->getNodeName().toUTF8() + "=" + node->getNodeValue().toUTF8();
    const OvrinNamedNodeMap* attributes = node->getAttributes();
    for (unsigned int i = 0; attributes != nullptr && i < attributes->getLength(); ++i) {
        describe(attributes->item(i), out);
    }
    for (const OvrinNode* child = node->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        describe(child, out);
    }
}

// The parsers a test runs: the two parsers themselves, and the liaison's
// document and SAX parse.
enum class Through { DomParser, SaxParser, LiaisonDocument, LiaisonSax };

const char* nameOf(Through through) {
    switch (through) {
        case Through::DomParser:
            return "DOM parser";
        case Through::SaxParser:
            return "SAX parser";
        case Through::LiaisonDocument:
            return "liaison document";
        case Through::LiaisonSax:
            return "liaison SAX";
    }
    return "";
}

// A level, or unset (the parser's default, which follows validation).
struct Level {
    bool set;
    ExternalLoading loading;
};

// The settings the two parsers share.
template <typename Parser>
void configure(Parser& parser, const Level& level, bool validate, bool recover, bool namespaces,
               Recorder& recorder) {
    parser.setDoNamespaces(namespaces);
    parser.setDoValidation(validate);
    parser.setExitOnFirstFatalError(!recover);
    if (level.set) {
        parser.setExternalLoading(level.loading);
    }
    parser.setErrorHandler(&recorder);
}

std::string parseAll(const std::string& xml, const std::string& systemId, Through through,
                     const Level& level, bool validate, bool recover, bool namespaces = true) {
    Recorder recorder;
    const std::u16string name = OvrinDOMString::fromUTF8(systemId).c_str();
    MemBufInputSource source(xml, name.c_str());
    std::string out;
    try {
        if (through == Through::DomParser) {
            DOMParser parser;
            configure(parser, level, validate, recover, namespaces, recorder);
            parser.parse(source);
            describe(parser.getDocument(), out);
        } else if (through == Through::SaxParser) {
            SAXParser parser;
            configure(parser, level, validate, recover, namespaces, recorder);
            parser.setDocumentHandler(&recorder);
            parser.parse(source);
        } else {
            BrenicParserLiaison liaison;
            RecordingContext context;
            liaison.setExecutionContext(context);
            liaison.setUseValidation(validate);
            liaison.setDoNamespaces(namespaces);
            liaison.setExitOnFirstFatalError(!recover);
            if (level.set) {
                liaison.setExternalLoading(level.loading);
            }
            try {
                if (through == Through::LiaisonDocument) {
                    describe(liaison.parseXMLStream(source, OvrinDOMString()), out);
                } else {
                    liaison.parseXMLStream(source, recorder, OvrinDOMString());
                }
            } catch (const SAXParseException& e) {
                out += "|thrown " + utf8(e.getMessage());
            }
            for (const std::string& message : context.m_messages) {
                out += "|" + message;
            }
        }
    } catch (const SAXException& e) {
        out += "|thrown " + utf8(e.getMessage());
    } catch (const std::exception& e) {
        out += std::string("|thrown ") + e.what();
    }
    return out + recorder.m_text;
}

class ExternalEntityAttacks : public ::testing::TestWithParam<Attack> {
public:
    static void SetUpTestSuite() { s_files = new AttackFiles(); }
    static void TearDownTestSuite() {
        delete s_files;
        s_files = nullptr;
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(s_files->ready());
        const std::string& dir = s_files->dir();
        if (GetParam().dtd != nullptr) {
            s_files->file("attack.dtd", replaceAll(GetParam().dtd, "DIR", dir));
        }
        m_xml = replaceAll(GetParam().xml, "DIR", dir);
        m_systemId = dir + "/doc.xml";
    }

    // Whether `text` holds anything of a secret: the marker (or its first
    // bytes, as a message about bytes that are not UTF-8 would quote them),
    // a line of the password file, or an entry of the process's environment.
    static bool leaks(const std::string& text) {
        static const std::vector<std::string> environment = environmentEntries();
        if (text.find(kMarker) != std::string::npos ||
            text.find("0x53 0x45 0x43") != std::string::npos ||
            text.find("root:x:0:0") != std::string::npos) {
            return true;
        }
        for (const std::string& entry : environment) {
            if (text.find(entry) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static AttackFiles* s_files;
    std::string m_xml;
    std::string m_systemId;
};

AttackFiles* ExternalEntityAttacks::s_files = nullptr;

TEST_P(ExternalEntityAttacks, NothingOfTheSecretReachesTheCaller) {
    const Level levels[] = {{false, ExternalLoading::None},
                            {true, ExternalLoading::None},
                            {true, ExternalLoading::DtdAndParameterEntities}};
    for (const Through through :
         {Through::DomParser, Through::SaxParser, Through::LiaisonDocument, Through::LiaisonSax}) {
        for (const Level& level : levels) {
            for (const bool validate : {false, true}) {
                for (const bool recover : {false, true}) {
                    if (recover && GetParam().declaresBeforeTheError) {
                        continue;
                    }
                    for (const bool namespaces : {true, false}) {
                        const std::string out = parseAll(m_xml, m_systemId, through, level,
                                                         validate, recover, namespaces);
                        EXPECT_FALSE(leaks(out))
                            << nameOf(through) << ", level "
                            << (level.set ? static_cast<int>(level.loading) : -1)
                            << (validate ? ", validating" : "") << (recover ? ", recovering" : "")
                            << (namespaces ? "" : ", without namespaces") << ":\n"
                            << out;
                    }
                }
            }
        }
    }
}

TEST_P(ExternalEntityAttacks, NoneRefusesEveryFileNamingItsLevel) {
    // Whatever the document names, nothing is opened: each refusal says
    // which setting refused it (an external entity in an attribute value is
    // not well-formed before any setting is asked).
    const Level none{true, ExternalLoading::None};
    for (const Through through : {Through::DomParser, Through::SaxParser}) {
        const std::string out = parseAll(m_xml, m_systemId, through, none, false, true);
        EXPECT_TRUE(out.find("not read: the parser's external loading setting refuses it (level "
                             "None)") != std::string::npos ||
                    out.find("|fatal " + m_systemId + " Attribute references external entity") !=
                        std::string::npos)
            << nameOf(through) << ": " << out;
    }
}

TEST_P(ExternalEntityAttacks, AllLocalReadsWhatTheDocumentAsks) {
    const Level all{true, ExternalLoading::AllLocal};
    const std::string out = parseAll(m_xml, m_systemId, Through::DomParser, all, false, true);
    EXPECT_EQ(leaks(out), GetParam().whenAllLocal != AllLocal::Refuses) << out;
}

#ifdef BRENIC_TOOL
// The tool's output (standard output and error together) for `arguments`
// over the document written to DIR/doc.xml.
std::string runTool(const std::string& arguments, const std::string& document) {
    const std::string command =
        std::string("'") + BRENIC_TOOL + "' " + arguments + " '" + document + "' 2>&1 </dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "|cannot start the tool";
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 2) {
        out += "|the tool did not end normally: " + std::to_string(status);
    }
    return out;
}

TEST_P(ExternalEntityAttacks, NothingOfTheSecretInTheToolsOutput) {
    s_files->file("doc.xml", m_xml);
    for (const char* arguments :
         {"outline", "outline --external none", "outline --validate", "canonical", "check",
          "check --external none", "check --message-format=classic", "sax", "sax --external none",
          "xpath 'string(/)'", "xpath '//@*'"}) {
        const std::string out = runTool(arguments, m_systemId);
        EXPECT_FALSE(leaks(out)) << arguments << ":\n" << out;
        EXPECT_EQ(out.find("did not end normally"), std::string::npos) << arguments << out;
    }
    if (GetParam().whenAllLocal == AllLocal::Shows) {
        const std::string all = runTool("outline --external all", m_systemId);
        EXPECT_TRUE(leaks(all)) << "the tool does not show what it reads:\n" << all;
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(Corpus, ExternalEntityAttacks, ::testing::ValuesIn(kAttacks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A problem in the text of a DTD the document named is still reported, at
// its place, only without the name read where the text broke the rule; the
// same problem in the document itself keeps the name.
TEST(ExternalTextProblems, AreReportedWithoutTheNamesRead) {
    struct Case {
        const char* text;  // of the external subset
        const char* message;
    };
    const Case cases[] = {
        {"<?xml version='1.0' encoding='NAME-1'?>",
         "Unsupported encoding, in an external entity's text"},
        {"<?a:NAME-1 x?>", "colons are forbidden from PI names, in an external entity's text"},
        {"<?NAME-1 x", "ParsePI: PI never end ..., in an external entity's text"},
        {"%NAME-1;", "PEReference: %; not found, in an external entity's text"},
        {"<!-- \xE9NAME-1 -->",
         "Input is not proper UTF-8, indicate encoding !, in an external entity's text"},
        {"<!ENTITY NAME-1 'v'",
         "xmlParseEntityDecl: entity not terminated, in an external "
         "entity's text"},
    };
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp != nullptr ? tmp : "/tmp") + "/problems-XXXXXX";
    ASSERT_NE(mkdtemp(&dir[0]), nullptr);
    const std::string dtd = dir + "/subset.dtd";
    const Level level{true, ExternalLoading::DtdAndParameterEntities};
    for (const Case& c : cases) {
        std::ofstream(dtd, std::ios::binary) << c.text;
        const std::string out = parseAll("<!DOCTYPE r SYSTEM 'subset.dtd'><r/>", dir + "/doc.xml",
                                         Through::DomParser, level, false, false);
        EXPECT_NE(out.find(" " + dtd + " " + c.message), std::string::npos) << c.text << out;
        EXPECT_EQ(out.find("NAME-1"), std::string::npos) << out;
        EXPECT_EQ(out.find("0x4E 0x41"), std::string::npos) << out;
    }
    std::remove(dtd.c_str());
    rmdir(dir.c_str());
    const std::string own =
        parseAll("<?a:NAME-1 x?><r/>", "doc.xml", Through::DomParser, level, false, false);
    EXPECT_NE(own.find("colons are forbidden from PI names 'a:NAME-1'"), std::string::npos) << own;
}

}  // namespace
