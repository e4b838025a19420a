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

TEST(ExternalLoading, DefaultReadsTheDtdButNoGeneralEntity) {
    EXPECT_EQ(DOMParser().getExternalLoading(), ExternalLoading::DtdAndParameterEntities);
    EXPECT_EQ(SAXParser().getExternalLoading(), ExternalLoading::DtdAndParameterEntities);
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

TEST_F(ExternalResources, SaxParserReportsNoLocalFileByDefault) {
    for (ExternalLoading loading :
         {ExternalLoading::DtdAndParameterEntities, ExternalLoading::AllLocal}) {
        SAXParser parser;
        if (loading == ExternalLoading::AllLocal) {
            parser.setExternalLoading(loading);
        }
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
