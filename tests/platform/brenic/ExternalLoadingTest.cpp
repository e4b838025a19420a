// Which external resources the parsers read by themselves, by their external
// loading setting, and that only regular files are read: a FIFO, a device or
// a directory named by a document ends the parse in a fatal error instead of
// blocking it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// A fresh directory under the temporary directory, removed with its files.
class TempDir {
public:
    TempDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/brenic-XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr) {
            m_path = pattern;
        }
    }
    ~TempDir() {
        for (const std::string& name : m_names) {
            std::remove((m_path + "/" + name).c_str());
        }
        rmdir(m_path.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name, const std::string& text) {
        std::ofstream(m_path + "/" + name, std::ios::binary) << text;
        m_names.push_back(name);
        return m_path + "/" + name;
    }
    std::string fifo(const std::string& name) {
        const std::string path = m_path + "/" + name;
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
        m_names.push_back(name);
        return path;
    }
    std::string directory(const std::string& name) {
        const std::string path = m_path + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
        m_dirs.push_back(path);
        return path;
    }

private:
    std::string m_path;
    std::vector<std::string> m_names;
    struct Dirs {
        std::vector<std::string> paths;
        ~Dirs() {
            for (const std::string& p : paths) {
                rmdir(p.c_str());
            }
        }
        void push_back(const std::string& p) { paths.push_back(p); }
    } m_dirs;
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

DOM_Document parseDom(const InputSource& source, ExternalLoading loading,
                      RecordingErrorHandler& errors, EntityResolver* resolver = nullptr) {
    DOMParser parser;
    parser.setExternalLoading(loading);
    parser.setErrorHandler(&errors);
    parser.setEntityResolver(resolver);
    parser.parse(source);
    return parser.getDocument();
}

TEST(ExternalLoading, DefaultReadsNothingUnlessValidatingOrSet) {
    DOMParser dom;
    SAXParser sax;
    EXPECT_EQ(dom.getExternalLoading(), ExternalLoading::None);
    EXPECT_EQ(sax.getExternalLoading(), ExternalLoading::None);
    dom.setDoValidation(true);
    sax.setDoValidation(true);
    EXPECT_EQ(dom.getExternalLoading(), ExternalLoading::DtdAndParameterEntities);
    EXPECT_EQ(sax.getExternalLoading(), ExternalLoading::DtdAndParameterEntities);
    dom.setExternalLoading(ExternalLoading::None);
    sax.setExternalLoading(ExternalLoading::AllLocal);
    EXPECT_EQ(dom.getExternalLoading(), ExternalLoading::None) << "a level set explicitly holds";
    EXPECT_EQ(sax.getExternalLoading(), ExternalLoading::AllLocal);
    dom.setDoValidation(false);
    EXPECT_EQ(dom.getExternalLoading(), ExternalLoading::None);
}

// One document that names every kind of external resource: an external
// subset (an attribute default and an entity), an external parameter entity
// (an entity), and a local file as a general entity, by path and by file URL.
class ExternalResources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        m_dir.file("subset.dtd", "<!ATTLIST r d CDATA 'dv'><!ENTITY fromSubset 'subset text'>");
        m_dir.file("pe.ent", "<!ENTITY fromPe 'pe text'>");
        m_dir.file("secret.txt", "secret");
        m_xml = replaceAll(
            "<!DOCTYPE r SYSTEM 'DIR/subset.dtd' [<!ENTITY % pe SYSTEM 'DIR/pe.ent'>%pe;"
            "<!ENTITY byPath SYSTEM 'DIR/secret.txt'>"
            "<!ENTITY byUrl SYSTEM 'file://DIR/secret.txt'>]>"
            "<r>&byPath;&byUrl;&fromPe;&fromSubset;</r>",
            "DIR", m_dir.path());
    }
    TempDir m_dir;
    std::string m_xml;
};

TEST_F(ExternalResources, EachSettingReadsWhatItSays) {
    struct Case {
        ExternalLoading loading;
        const char* tree;
        std::size_t refused;  // warnings naming a refused resource
    };
    const Case cases[] = {
        {ExternalLoading::AllLocal,
         "<r d=\"dv\"?>&byPath{secret}&byUrl{secret}&fromPe{pe text}&fromSubset{subset text}</r>",
         0},
        {ExternalLoading::DtdAndParameterEntities,
         "<r d=\"dv\"?>&byPath{}&byUrl{}&fromPe{pe text}&fromSubset{subset text}</r>", 2},
        {ExternalLoading::None, "<r>&byPath{}&byUrl{}&fromPe{}&fromSubset{}</r>", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loading));
        RecordingErrorHandler errors;
        MemBufInputSource source = memory(m_xml);
        const DOM_Document document = parseDom(source, c.loading, errors);
        EXPECT_EQ(errors.count("fatal"), 0u);
        EXPECT_EQ(dump(document), c.tree);
        std::size_t refused = 0;
        for (const Problem& p : errors.problems) {
            refused += p.kind == "warning" && p.message.find("not read") != std::string::npos;
        }
        EXPECT_EQ(refused, c.refused);
    }
}

TEST_F(ExternalResources, SaxParserReportsNoLocalFileUnlessAllLocal) {
    for (ExternalLoading loading :
         {ExternalLoading::DtdAndParameterEntities, ExternalLoading::AllLocal}) {
        SAXParser parser;
        parser.setExternalLoading(loading);
        EventRecorder recorder;
        RecordingErrorHandler errors;
        parser.setDocumentHandler(&recorder);
        parser.setErrorHandler(&errors);
        MemBufInputSource source = memory(m_xml);
        parser.parse(source);
        EXPECT_EQ(
            recorder.joined(),
            loading == ExternalLoading::AllLocal
                ? "startDocument|start r d=\"dv\":default|text secretsecretpe textsubset text|end "
                  "r|endDocument"
                : "startDocument|start r d=\"dv\":default|text pe textsubset text|end "
                  "r|endDocument");
    }
}

TEST_F(ExternalResources, ResolverDecidesWhateverTheSetting) {
    TableResolver resolver(std::vector<TableResolver::Entry>{
        {m_dir.path() + "/secret.txt", "resolved"}, {m_dir.path() + "/subset.dtd", ""}});
    RecordingErrorHandler errors;
    MemBufInputSource source = memory(m_xml);
    const DOM_Document document = parseDom(source, ExternalLoading::None, errors, &resolver);
    EXPECT_EQ(dump(document), "<r>&byPath{resolved}&byUrl{}&fromPe{}&fromSubset{}</r>");
    EXPECT_EQ(resolver.asked.size(), 4u) << "the resolver is asked for every resource";
}

// The message for a resource not read names the setting when the setting
// refuses it, whatever its identifier names: a relative path, a file URL, a
// web address. The network is named only for a web address the setting
// would read.
TEST(ExternalLoading, RefusalNamesTheSettingWhateverTheIdentifier) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.file("sub.dtd", "<!ATTLIST r d CDATA 'dtd'>");
    dir.file("pe.ent", "<!ATTLIST r p CDATA 'pe'>");
    dir.file("gen.ent", "text");
    enum class Outcome { Read, Refused, Network };
    struct Kind {
        const char* name;
        const char* file;
        const char* xml;   // URI in place of the identifier
        const char* read;  // dump() of the document when the resource is read
        const char* left;  // when it is not
    };
    const Kind kinds[] = {
        {"DTD subset", "sub.dtd", "<!DOCTYPE r SYSTEM 'URI'><r/>", "<r d=\"dtd\"?></r>", "<r></r>"},
        {"parameter entity", "pe.ent", "<!DOCTYPE r [<!ENTITY % p SYSTEM 'URI'>%p;]><r/>",
         "<r p=\"pe\"?></r>", "<r></r>"},
        {"general entity", "gen.ent", "<!DOCTYPE r [<!ENTITY e SYSTEM 'URI'>]><r>&e;</r>",
         "<r>&e{text}</r>", "<r>&e{}</r>"},
    };
    struct Identifier {
        const char* name;
        std::string (*uri)(const std::string& dir, const std::string& file);
    };
    const Identifier identifiers[] = {
        {"relative", [](const std::string&, const std::string& file) { return file; }},
        {"file URL",
         [](const std::string& d, const std::string& file) { return "file://" + d + "/" + file; }},
        {"web address", [](const std::string&,
                           const std::string& file) { return "http://example.invalid/" + file; }},
    };
    const ExternalLoading levels[] = {
        ExternalLoading::None, ExternalLoading::DtdAndParameterEntities, ExternalLoading::AllLocal};
    for (const Kind& kind : kinds) {
        for (const Identifier& id : identifiers) {
            for (const ExternalLoading level : levels) {
                SCOPED_TRACE(std::string(kind.name) + ", " + id.name + ", level " +
                             std::to_string(static_cast<int>(level)));
                const bool general = std::string(kind.name) == "general entity";
                const bool allowed =
                    level == ExternalLoading::AllLocal ||
                    (level == ExternalLoading::DtdAndParameterEntities && !general);
                const bool web = std::string(id.name) == "web address";
                const Outcome expected = !allowed ? Outcome::Refused
                                         : web    ? Outcome::Network
                                                  : Outcome::Read;
                const std::string xml = replaceAll(kind.xml, "URI", id.uri(dir.path(), kind.file));
                const std::u16string systemId = utf16(dir.path() + "/doc.xml");
                MemBufInputSource source = memory(xml, systemId.c_str());
                RecordingErrorHandler errors;
                const DOM_Document document = parseDom(source, level, errors);
                EXPECT_EQ(errors.count("fatal"), 0u);
                EXPECT_EQ(dump(document), expected == Outcome::Read ? kind.read : kind.left);
                std::size_t refused = 0;
                std::size_t network = 0;
                for (const Problem& p : errors.problems) {
                    refused += p.message.find(
                                   " not read: the parser's external loading setting "
                                   "refuses it") != std::string::npos;
                    network += p.message.find("Network") != std::string::npos;
                }
                EXPECT_EQ(refused, expected == Outcome::Refused ? 1u : 0u);
                EXPECT_EQ(network, expected == Outcome::Network ? 1u : 0u);
            }
        }
    }
}

// Documents that try to copy a local file into what the parser hands over,
// through parameter entities the DTD is allowed to read: the file's text in
// an entity's literal value, then that entity in the document; the same
// through a DTD already on the machine whose parameter entity the document
// redefines; the file's text in a system identifier, then in the message
// about it; the file's text as part of a declaration that an internal
// parameter entity opened just before the reference (the file's text then
// the name of the entity declared, or quoted by the message about it). None
// of them may read the file short of AllLocal.
struct LeakCase {
    const char* name;
    const char* xml;         // DIR stands for the folder of the files below
    bool leaksWhenAllLocal;  // whether the file's text arrives when every local file may be read
    bool wellFormed;         // whether the document is well-formed once the file is refused
};

const char kSecret[] = "root:x:0:0:SECRET-4217:/root:/bin/bash\nsecond SECRET-4217 line\n";

const LeakCase kLeakCases[] = {
    {"LiteralValueInExternalSubset", "<!DOCTYPE r SYSTEM 'DIR/leak.dtd'><r>&leak;</r>", true, true},
    {"RedefinedParameterEntityOfAnInstalledDtd",
     "<!DOCTYPE r [<!ENTITY % f SYSTEM 'DIR/secret.txt'>"
     "<!ENTITY % local.decls '<!ENTITY &#x25; d \"<!ENTITY leak &#x27;&#x25;f;&#x27;>\">"
     "&#x25;d;'>"
     "<!ENTITY % installed SYSTEM 'DIR/installed.dtd'>%installed;]><r>&leak;</r>",
     true, true},
    // Not even AllLocal quotes an identifier built from entity text.
    {"SystemIdentifierBuiltFromTheFile", "<!DOCTYPE r SYSTEM 'DIR/uri.dtd'><r/>", false, true},
    {"InsideAMarkupDeclaration", "<!DOCTYPE r SYSTEM 'DIR/inside.dtd'><r/>", false, true},
    {"DeclarationOpenedByAnEntityBefore",
     "<!DOCTYPE r [<!ENTITY % p SYSTEM 'DIR/name.txt'><!ENTITY % s \"<!ENTITY \">"
     "%s;%p; \"v\" x>]><r/>",
     true, false},
    {"DeclarationOpenedThroughCharacterReferences",
     "<!DOCTYPE r [<!ENTITY % p SYSTEM 'DIR/name.txt'><!ENTITY % s \"<!ENTITY \">"
     "<!ENTITY % q \"&#37;s;&#37;p;\">%q; \"v\" x>]><r/>",
     true, false},
    {"DeclarationOpenedFarBefore",
     "<!DOCTYPE r [<!ENTITY % p SYSTEM 'DIR/name.txt'>"
     "<!ENTITY % s \"<!ENTITY \">%s;BLANKS%p; \"v\" x>]><r/>",
     true, false},
    {"DeclarationOpenedInExternalSubset", "<!DOCTYPE r SYSTEM 'DIR/opened.dtd'><r/>", true, false},
    {"DeclarationOpenedInUtf16ExternalSubset", "<!DOCTYPE r SYSTEM 'DIR/opened16.dtd'><r/>", true,
     false},
    {"FileTextBecomesAnEntityName",
     "<!DOCTYPE r [<!ENTITY % p SYSTEM 'DIR/name.txt'><!ENTITY % s \"<!ENTITY \">"
     "%s;%p; \"v\">]><r/>",
     true, false},
    {"KeywordOfAConditionalSection", "<!DOCTYPE r SYSTEM 'DIR/keyword.dtd'><r/>", false, false},
};

// The UTF-16 (little-endian, with a byte order mark) form of ASCII text.
std::string utf16Bytes(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const LeakCase& c) {
    return os << c.name;
}

class FileLeaks : public ::testing::TestWithParam<LeakCase> {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        const std::string secret = m_dir.file("secret.txt", kSecret);
        m_dir.file("leak.dtd", "<!ENTITY % f SYSTEM 'file://" + secret +
                                   "'><!ENTITY % d \"<!ENTITY leak '%f;'>\">%d;");
        // Stands for a DTD installed on the machine: it declares a hook for
        // local declarations and uses it between its own.
        m_dir.file("installed.dtd", "<!ENTITY % local.decls ''>%local.decls;<!ELEMENT r ANY>");
        m_dir.file("uri.dtd", "<!ENTITY % f SYSTEM '" + secret +
                                  "'><!ENTITY % d \"<!ENTITY &#x25; e SYSTEM "
                                  "'file:///nonexistent/%f;'>\">%d;%e;");
        m_dir.file("inside.dtd",
                   "<!ENTITY % f SYSTEM '" + secret + "'><!ATTLIST r a CDATA 'v' %f;>");
        // A file whose text is a name: it reads as the rest of a
        // declaration.
        const std::string name = m_dir.file("name.txt", "SECRET-4217");
        const std::string opened =
            "<!ENTITY % p SYSTEM '" + name + "'><!ENTITY % s \"<!ENTITY \">%s;%p; \"v\" x>";
        m_dir.file("opened.dtd", opened);
        m_dir.file("opened16.dtd", utf16Bytes(opened));
        m_dir.file("keyword.dtd",
                   "<!ENTITY % p SYSTEM '" + secret + "'><![%p;[<!ELEMENT r ANY>]]>");
        m_xml = replaceAll(replaceAll(GetParam().xml, "DIR", m_dir.path()), "BLANKS",
                           std::string(200, ' '));
    }

    // Everything a parse hands over as text: the tree (the document type's
    // entities included, names and content) or the SAX events, and every message. `recover`:
    // the parse goes on after a fatal error.
    std::string parseAll(bool sax, bool validate, const ExternalLoading* loading,
                         bool recover = false) {
        RecordingErrorHandler errors;
        MemBufInputSource source = memory(m_xml);
        std::string out;
        try {
            if (sax) {
                SAXParser parser;
                EventRecorder events;
                parser.setDoValidation(validate);
                parser.setExitOnFirstFatalError(!recover);
                if (loading != nullptr) {
                    parser.setExternalLoading(*loading);
                }
                parser.setDocumentHandler(&events);
                parser.setErrorHandler(&errors);
                parser.parse(source);
                out += events.joined();
            } else {
                DOMParser parser;
                parser.setDoValidation(validate);
                parser.setExitOnFirstFatalError(!recover);
                if (loading != nullptr) {
                    parser.setExternalLoading(*loading);
                }
                parser.setErrorHandler(&errors);
                parser.parse(source);
                const DOM_Document document = parser.getDocument();
                out += dump(document);
                if (!document.isNull() && !document.getDoctype().isNull()) {
                    const DOM_NamedNodeMap entities = document.getDoctype().getEntities();
                    for (unsigned int i = 0; i < entities.getLength(); ++i) {
                        out += "|" + utf8(entities.item(i).getNodeName()) + "=" +
                               dump(entities.item(i));
                    }
                }
            }
        } catch (const std::exception& e) {
            out += std::string("|exception ") + e.what();
        }
        for (const Problem& p : errors.problems) {
            out += "|" + p.kind + " " + p.systemId + " " + p.message;
        }
        return out;
    }

    TempDir m_dir;
    std::string m_xml;
};

bool holdsAnyOfTheFile(const std::string& text) {
    return text.find("SECRET-4217") != std::string::npos ||
           text.find("root:x:0:0") != std::string::npos;
}

TEST_P(FileLeaks, NoLevelShortOfAllLocalReadsTheFile) {
    const ExternalLoading levels[] = {ExternalLoading::None,
                                      ExternalLoading::DtdAndParameterEntities};
    for (const bool sax : {false, true}) {
        for (const bool validate : {false, true}) {
            for (const bool recover : {false, true}) {
                SCOPED_TRACE(std::string(sax ? "SAX" : "DOM") + (validate ? ", validating" : "") +
                             (recover ? ", recovering" : ""));
                const std::string byDefault = parseAll(sax, validate, nullptr, recover);
                EXPECT_FALSE(holdsAnyOfTheFile(byDefault)) << byDefault;
                for (const ExternalLoading& level : levels) {
                    const std::string out = parseAll(sax, validate, &level, recover);
                    EXPECT_FALSE(holdsAnyOfTheFile(out)) << static_cast<int>(level) << ": " << out;
                }
            }
        }
    }
}

TEST_P(FileLeaks, RefusedReferenceIsReportedAndLeftEmpty) {
    const ExternalLoading level = ExternalLoading::DtdAndParameterEntities;
    const std::string plain = parseAll(false, false, &level);
    if (GetParam().wellFormed) {
        EXPECT_NE(plain.find("|error "), std::string::npos) << plain;
        EXPECT_NE(plain.find("only where markup declarations stand"), std::string::npos) << plain;
        EXPECT_EQ(plain.find("|fatal "), std::string::npos) << plain;
    } else {
        // Refused where the document first breaks the rule (the reference to
        // the file, or an entity before it that opens a declaration), the
        // file unread.
        EXPECT_NE(plain.find("|fatal "), std::string::npos) << plain;
        EXPECT_TRUE(plain.find("only where markup declarations stand") != std::string::npos ||
                    plain.find("its text must be whole markup declarations") != std::string::npos)
            << plain;
    }
    const std::string validating = parseAll(false, true, &level);
    EXPECT_NE(validating.find("|fatal "), std::string::npos) << validating;
}

TEST_P(FileLeaks, AllLocalReadsWhatTheDocumentAsks) {
    // The fixture is a real attack: with every local file allowed, the
    // file's text arrives (in a parse that goes on after a fatal error, when
    // the document is not well-formed).
    const ExternalLoading all = ExternalLoading::AllLocal;
    const std::string out = parseAll(false, false, &all, !GetParam().wellFormed);
    EXPECT_EQ(holdsAnyOfTheFile(out), GetParam().leaksWhenAllLocal) << out;
}

INSTANTIATE_TEST_SUITE_P(Attacks, FileLeaks, ::testing::ValuesIn(kLeakCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileLeaks, ParameterEntitiesBetweenDeclarationsAreStillRead) {
    // Between declarations of the internal subset, of the external subset,
    // of a conditional section and of another external parameter entity,
    // right after an entity's literal value, and at the start of an
    // internal parameter entity referenced there.
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.file("decls.ent", "<!ENTITY fromPe 'pe text'>");
    dir.file("nested.ent", "<!ENTITY fromNested 'nested text'>");
    dir.file("outer.ent", "<!ENTITY % nested SYSTEM 'nested.ent'>\n  %nested;");
    dir.file("internal.ent", "<!ENTITY fromInternal 'internal text'>");
    dir.file("subset.dtd",
             "<!ELEMENT r ANY>\n<!ENTITY % decls SYSTEM 'decls.ent'>\n"
             "<!ENTITY % wrap '&#x25;decls;'>%wrap;<!-- c -->\n"
             "<![INCLUDE[ <!ENTITY % outer SYSTEM 'outer.ent'> %outer; ]]>");
    const std::string xml = replaceAll(
        "<!DOCTYPE r SYSTEM 'DIR/subset.dtd' [<!ENTITY % internal SYSTEM 'DIR/internal.ent'>"
        "<!ENTITY b 'right after a literal value'>\n%internal;]>"
        "<r>&fromPe;&fromNested;&fromInternal;</r>",
        "DIR", dir.path());
    RecordingErrorHandler errors;
    MemBufInputSource source = memory(xml);
    const DOM_Document document =
        parseDom(source, ExternalLoading::DtdAndParameterEntities, errors);
    EXPECT_EQ(dump(document),
              "<r>&fromPe{pe text}&fromNested{nested text}&fromInternal{internal text}</r>");
    EXPECT_TRUE(errors.problems.empty()) << errors.problems.front().message;
}

// Runs `parse` on another thread; if it has not returned in good time (it
// blocks in open on a FIFO without a writer), opens the FIFO's writing end
// so that it returns, and fails.
void parseWithoutHanging(const std::string& fifo, const std::function<void()>& parse) {
    std::future<void> done = std::async(std::launch::async, parse);
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the parse blocked on " << fifo;
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            close(writer);
        }
    }
    done.get();
}

struct SpecialFileCase {
    const char* name;
    const char* xml;  // PATH stands for the special file
    ExternalLoading loading;
    long line;  // of the place that names the file
};

std::ostream& operator<<(std::ostream& os, const SpecialFileCase& c) {
    return os << c.name;
}

class SpecialFiles : public ::testing::TestWithParam<SpecialFileCase> {};

TEST_P(SpecialFiles, AreAFatalErrorWhereTheyAreNamed) {
    const SpecialFileCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string fifo = dir.fifo("pipe");
    const std::string directory = dir.directory("folder");
    for (const std::string& path : {fifo, directory, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        const std::string xml = replaceAll(c.xml, "PATH", path);
        for (bool sax : {false, true}) {
            RecordingErrorHandler errors;
            parseWithoutHanging(fifo, [&] {
                MemBufInputSource source = memory(xml, u"special.xml");
                if (sax) {
                    SAXParser parser;
                    parser.setExternalLoading(c.loading);
                    parser.setErrorHandler(&errors);
                    parser.parse(source);
                } else {
                    parseDom(source, c.loading, errors);
                }
            });
            ASSERT_EQ(errors.count("fatal"), 1u) << (sax ? "SAX" : "DOM");
            const Problem& p = errors.problems.back();
            EXPECT_NE(p.message.find("'" + path + "' is not a regular file"), std::string::npos)
                << p.message;
            EXPECT_EQ(p.systemId, "special.xml");
            EXPECT_EQ(p.line, c.line);
        }
    }
}

const SpecialFileCase kSpecialFileCases[] = {
    {"ExternalSubset", "<!DOCTYPE r SYSTEM 'PATH'>\n<r/>", ExternalLoading::DtdAndParameterEntities,
     1},
    {"ParameterEntity", "<!DOCTYPE r [\n<!ENTITY % p SYSTEM 'PATH'>\n%p;]><r/>",
     ExternalLoading::DtdAndParameterEntities, 3},
    {"GeneralEntity", "<!DOCTYPE r [<!ENTITY e SYSTEM 'PATH'>]>\n<r>\n&e;</r>",
     ExternalLoading::AllLocal, 3},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFiles, ::testing::ValuesIn(kSpecialFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpecialFiles, DocumentItselfMustBeARegularFile) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string fifo = dir.fifo("doc-pipe");
    RecordingErrorHandler errors;
    parseWithoutHanging(fifo, [&] {
        LocalFileInputSource source(utf16(fifo).c_str());
        parseDom(source, ExternalLoading::DtdAndParameterEntities, errors);
    });
    ASSERT_EQ(errors.count("fatal"), 1u);
    EXPECT_NE(errors.problems[0].message.find("not a regular file"), std::string::npos)
        << errors.problems[0].message;
}

}  // namespace
