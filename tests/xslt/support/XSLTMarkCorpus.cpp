/*
 * Reads the corpus's case table and the list of known failures into memory. Building the case list
 * also resolves each input, which may run the generator script, so listing cases can write files
 * into the scratch folder.
 */
#include "tests/xslt/support/XSLTMarkCorpus.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace xslt_test {

const std::string& xsltMarkDirectory() {
    static const std::string s_directory = std::string(BRENIC_SHARED_DIR) + "/xslt/xsltmark";
    return s_directory;
}

std::string xsltMarkInput(const std::string& input, const std::string& scratch) {
    // Matches db, at least one digit, then .xml. In db100.xml the first non-digit after position 2
    // is at 5, which is 9 - 4. The length check comes first: it rules out db.xml and keeps size()
    // - 4 from wrapping.
    if (input.size() < 7 || input.compare(0, 2, "db") != 0 ||
        input.compare(input.size() - 4, 4, ".xml") != 0 ||
        input.find_first_not_of("0123456789", 2) != input.size() - 4) {
        return xsltMarkDirectory() + "/" + input;
    }
    const std::string path = scratch + "/" + input;
    if (access(path.c_str(), R_OK) != 0) {
        // The process id keeps two processes from writing the same partial file, and mv gives it
        // the final name only after perl has succeeded.
        const std::string part = path + "." + std::to_string(getpid());
        const std::string command = "perl '" + xsltMarkDirectory() + "/dbgen.pl' " +
                                    input.substr(2, input.size() - 6) + " > '" + part +
                                    "' && mv '" + part + "' '" + path + "'";
        if (std::system(command.c_str()) != 0) {
            return std::string();
        }
    }
    return path;
}

std::vector<XSLTMarkCase> xsltMarkCases(const std::string& scratch, const std::string& only) {
    std::vector<XSLTMarkCase> cases;
    std::ifstream table(xsltMarkDirectory() + "/cases.tsv");
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t tab = line.find('\t');
        const std::string name = line.substr(0, tab);
        // Tested before the input is resolved, so cases left out trigger no generation.
        if (!only.empty() && name != only) {
            continue;
        }
        const std::string base = xsltMarkDirectory() + "/" + name;
        // When generation fails the case is still listed, with an empty input path.
        cases.push_back(
            {name, base + ".xsl", xsltMarkInput(line.substr(tab + 1), scratch), base + ".out"});
    }
    return cases;
}

std::map<std::string, std::string> xsltMarkKnownFailures() {
    std::map<std::string, std::string> known;
    std::ifstream list(std::string(BRENIC_SOURCE_DIR) + "/tests/xslt/xsltmark-known-failures.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t space = line.find(' ');
        // Splits at the first space, so the reason may contain spaces. A line without one gets an
        // empty reason, and a repeated name keeps the last.
        known[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return known;
}

}  // namespace xslt_test
