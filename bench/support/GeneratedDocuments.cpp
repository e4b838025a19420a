/*
 * Builds each benchmark input as one in-memory string by appending markup and randomly drawn
 * words. Every builder starts its own generator from the same default seed, so its result does not
 * depend on which builders ran before. The large builders test the size only between complete
 * units (a record, a chapter, a volume or a run of nested nodes), so they finish a little above
 * the target with all elements closed. Within one builder the draws form a single stream: adding
 * or removing a draw changes what follows it.
 */
#include "GeneratedDocuments.hpp"

#include <cstdint>

#include "bench/support/BenchRandom.hpp"

namespace bench_support {

namespace {

// 20,971,520 bytes, compared with out.size(), so it counts UTF-8 bytes and not characters; the
// non-ASCII document reaches it with fewer characters than the prose one.
constexpr std::size_t kTargetBytes = 20u * 1024u * 1024u;

using Random = BenchRandom;

const char* const kWords[] = {
    "the",      "quick",   "brown",     "fox",    "jumps",   "over",     "lazy",  "dog",
    "parser",   "element", "attribute", "value",  "tree",    "walk",     "river", "stone",
    "morning",  "letter",  "harbour",   "window", "garden",  "silence",  "lamp",  "road",
    "question", "answer",  "between",   "under",  "because", "although", "early", "late"};
constexpr std::uint32_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Puts single spaces between the words and none at either end, so callers write the spacing around
// tags themselves. A count of zero appends nothing and takes no draw.
void appendWords(std::string& out, Random& random, int count) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += kWords[random.below(kWordCount)];
    }
}

// These go into attribute values as well as text, so an entry must not hold a double quote, a
// less-than sign or an ampersand. The literals have to reach the string as UTF-8, the encoding the
// document declares.
const char* const kForeignWords[] = {
    "καλημέρα", "θάλασσα",  "φως",    "λόγος", "ποταμός", "πέτρα",  "δρόμος", "ήλιος",
    "утро",     "письмо",   "гавань", "окно",  "сад",     "тишина", "лампа",  "дорога",
    "café",     "élève",    "Straße", "señor", "façade",  "über",   "naïve",  "garçon",
    "東京",     "川の流れ", "石",     "朝",    "手紙",    "港",     "窓",     "庭"};
constexpr std::uint32_t kForeignWordCount = sizeof(kForeignWords) / sizeof(kForeignWords[0]);

// The count is in words, not bytes: φως adds six bytes and 石 three.
void appendForeignWords(std::string& out, Random& random, int count) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += kForeignWords[random.below(kForeignWordCount)];
    }
}

}  // namespace

std::string makeRecordDocument() {
    Random random;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE catalog [\n"
        "<!ENTITY supplier \"Northwind Wholesale Supply Cooperative\">\n"
        "]>\n"
        "<catalog>\n";
    const char* const statuses[] = {"open", "shipped", "closed", "held"};
    for (unsigned int n = 1; out.size() < kTargetBytes; ++n) {
        const std::string id = std::to_string(n);
        out += "<!-- record " + id + " -->\n";
        out += "<record id=\"r" + id + "\" kind=\"order\" status=\"" + statuses[random.below(4)] +
               "\" priority=\"" + std::to_string(random.below(5)) + "\">\n";
        out += " <customer ref=\"c" + std::to_string(random.below(100000)) + "\">";
        appendWords(out, random, 2);
        out += "</customer>\n";
        out += " <item sku=\"A-" + std::to_string(random.below(10000)) + "\" qty=\"" +
               std::to_string(1 + random.below(9)) + "\">";
        appendWords(out, random, 3);
        out += "</item>\n";
        // to_string on a double prints six decimals, so a draw of 12345 becomes 123.450000.
        out += " <price currency=\"EUR\">" + std::to_string(random.below(100000) / 100.0) +
               "</price>\n";
        // Resolves only through the ENTITY declaration in the DOCTYPE above, so the two must
        // change together.
        out += " <supplier>&supplier;</supplier>\n";
        out += " <note>";
        appendWords(out, random, 4);
        out += "</note>\n";
        out += "</record>\n";
    }
    out += "</catalog>\n";
    return out;
}

std::string makeProseDocument() {
    Random random;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<book lang=\"en\">\n";
    // Numeric references and the predefined amp and lt need no declaration, so this document can
    // do without a DOCTYPE.
    const char* const references[] = {"&#233;", "&#x2014;", "&#169;", "&#x3B1;", "&amp;", "&lt;"};
    for (unsigned int chapter = 1; out.size() < kTargetBytes; ++chapter) {
        out += "<chapter n=\"" + std::to_string(chapter) + "\">\n<title>";
        appendWords(out, random, 4);
        out += "</title>\n";
        for (int para = 0; para < 8; ++para) {
            out += "<para>";
            for (int sentence = 0; sentence < 10; ++sentence) {
                appendWords(out, random, 6 + static_cast<int>(random.below(8)));
                // Draws 3 and 4 both reach default, so on average two sentences in five end with a
                // full stop, while em, code and a reference get one in five each. Each branch ends
                // with a space to part it from the next sentence.
                switch (random.below(5)) {
                    case 0:
                        out += " <em>";
                        appendWords(out, random, 2);
                        out += "</em> ";
                        break;
                    case 1:
                        out += " <code>x";
                        out += std::to_string(random.below(100));
                        out += "</code> ";
                        break;
                    case 2:
                        out += ' ';
                        out += references[random.below(6)];
                        out += ' ';
                        break;
                    default:
                        out += ". ";
                        break;
                }
            }
            out += "</para>\n";
            // True for paragraphs 3 and 7, which gives two CDATA sections per chapter, placed
            // beside the paragraphs and not inside them.
            if (para % 4 == 3) {
                // The less-than sign and the ampersands may stand unescaped only because this is
                // CDATA; the words appended inside cannot form its end mark.
                out += "<![CDATA[if (a < b && c > d) { return \"";
                appendWords(out, random, 5);
                out += "\"; }]]>\n";
            }
        }
        out += "</chapter>\n";
    }
    out += "</book>\n";
    return out;
}

std::string makeNonAsciiDocument() {
    Random random;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<library>\n";
    for (unsigned int n = 1; out.size() < kTargetBytes; ++n) {
        out += "<volume n=\"" + std::to_string(n) + "\" title=\"";
        appendForeignWords(out, random, 3);
        out += "\">\n<heading>";
        appendForeignWords(out, random, 4);
        out += "</heading>\n";
        for (int para = 0; para < 6; ++para) {
            out += "<para>";
            appendForeignWords(out, random, 30 + static_cast<int>(random.below(40)));
            if (random.below(4) == 0) {
                out += " <em>";
                appendForeignWords(out, random, 2);
                out += "</em> \xF0\x9F\x8C\x8A ";  // U+1F30A, four bytes
            }
            out += "</para>\n";
        }
        out += "</volume>\n";
    }
    out += "</library>\n";
    return out;
}

std::string makeDeepDocument() {
    constexpr int kDepth = 200;
    Random random;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tree>\n";
    // A run is under 7,000 bytes, so the target takes over 3,000 sibling runs; a larger target
    // adds runs, not depth.
    while (out.size() < kTargetBytes) {
        for (int level = 0; level < kDepth; ++level) {
            out += "<node level=\"" + std::to_string(level) + "\">";
            out += kWords[random.below(kWordCount)];
        }
        for (int level = 0; level < kDepth; ++level) {
            out += "</node>";
        }
        out += '\n';
    }
    out += "</tree>\n";
    return out;
}

// About 2 KB: a short message with a header, a few items and a note.
std::string makeSmallDocument() {
    Random random;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<message id=\"m1\" version=\"2\">\n"
        " <header><from>orders@example.org</from><to>shipping@example.org</to>"
        "<date>2026-12-24</date></header>\n";
    // Stopping at 1,900 leaves room for the note and the closing tag, which bring the total to
    // about 2 KB.
    for (int n = 1; out.size() < 1900; ++n) {
        out += " <line n=\"" + std::to_string(n) + "\" sku=\"A-" +
               std::to_string(random.below(10000)) + "\" qty=\"" +
               std::to_string(1 + random.below(9)) + "\">";
        appendWords(out, random, 4);
        out += "</line>\n";
    }
    out += " <note>";
    appendWords(out, random, 8);
    out += "</note>\n</message>\n";
    return out;
}

}  // namespace bench_support
