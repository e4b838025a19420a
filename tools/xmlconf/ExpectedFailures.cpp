/*
 * Reads the list of known failures line by line into a map from test id to reason, which reason()
 * then looks up.
 */
#include "tools/xmlconf/ExpectedFailures.hpp"

namespace {

// The carriage return is here for files with CRLF line ends, as getline() removes only the line
// feed.
const char* const kBlanks = " \t\r";

std::string trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

}  // namespace

bool ExpectedFailures::read(std::istream& in, std::string& error) {
    m_reasons.clear();
    // Entries gather in a local map and move to the member at the end, so a bad line leaves the
    // object empty and not half filled.
    std::map<std::string, std::string> reasons;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string text = trim(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        // For "t-1 known gap" the gap is at 3, the id is "t-1" and the reason "known gap".
        const std::size_t gap = text.find_first_of(kBlanks);
        const std::string id = text.substr(0, gap);
        const std::string why = gap == std::string::npos ? std::string() : trim(text.substr(gap));
        if (why.empty()) {
            error = "line " + std::to_string(number) + ": no reason given for " + id;
            return false;
        }
        if (!reasons.emplace(id, why).second) {
            error = "line " + std::to_string(number) + ": " + id + " is listed twice";
            return false;
        }
    }
    m_reasons = std::move(reasons);
    return true;
}

std::string ExpectedFailures::reason(const std::string& id) const {
    const auto found = m_reasons.find(id);
    return found == m_reasons.end() ? std::string() : found->second;
}
