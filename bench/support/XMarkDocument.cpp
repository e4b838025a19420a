/*
 * Generates an auction-site document in the shape of the XMark benchmark, as one string whose size
 * follows a scale factor. The writer's constructor fixes how many items, people, auctions and
 * categories there are and draws the open auctions' prices; write() then appends the sections one
 * after another. With the counts known beforehand, a section can refer to ids that are written
 * later, as people do when they watch open auctions. Everything draws from one generator with a
 * fixed seed, so an added, removed or moved draw changes the rest of the document.
 */
#include "bench/support/XMarkDocument.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/support/BenchRandom.hpp"

namespace bench_support {

namespace {

const char* const kWords[] = {
    "abide",   "against", "angel",   "answer", "battle",    "beauty", "blood",  "bold",
    "cause",   "charge",  "cloud",   "crown",  "dangerous", "dear",   "death",  "doubt",
    "duty",    "earth",   "eros",    "eyes",   "faith",     "fair",   "father", "fear",
    "fortune", "friend",  "gentle",  "grace",  "grief",     "hand",   "heart",  "heaven",
    "honour",  "hope",    "king",    "lady",   "light",     "lord",   "love",   "mercy",
    "moon",    "mother",  "night",   "noble",  "passion",   "peace",  "power",  "queen",
    "reason",  "sea",     "shadow",  "sleep",  "sorrow",    "soul",   "spirit", "storm",
    "sweet",   "sword",   "thought", "time",   "tongue",    "truth",  "virtue", "war"};
constexpr std::uint32_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

const char* const kFirstNames[] = {"Jaak",   "Mehrdad", "Ewing",  "Kasidit", "Huei",  "Mariko",
                                   "Shigeo", "Rosalie", "Takuya", "Pinar",   "Lidia", "Umberto"};
const char* const kLastNames[] = {"Tempesti", "Wossner",  "Nagata", "Sheperd", "Ramaiah", "Kubota",
                                  "Gonthier", "Schwartz", "Rubin",  "Marek",   "Ilwin",   "Oshiro"};
const char* const kCities[] = {"Dallas", "Amsterdam", "Kyoto", "Lima",    "Cairo", "Perth",
                               "Oslo",   "Toronto",   "Rome",  "Chennai", "Quito", "Austin"};
const char* const kCountries[] = {"United States", "Netherlands", "Japan",  "Peru",
                                  "Egypt",         "Australia",   "Norway", "Canada"};
const char* const kEducation[] = {"High School", "College", "Graduate School", "Other"};
const char* const kPayments[] = {"Creditcard", "Money order", "Personal Check", "Cash"};
const char* const kShipping[] = {"Will ship internationally", "Will ship only within country",
                                 "Buyer pays fixed shipping charges", "See description"};
const char* const kTypes[] = {"Regular", "Featured", "Dutch"};

// XMark's counts at scale factor 1.
constexpr double kItemsPerRegion[] = {550, 2000, 2200, 6000, 10000, 1000};
// Matched by position with kItemsPerRegion: writeRegions() pairs the count at index r with the
// name at index r, so both need the same length and order.
const char* const kRegions[] = {"africa", "asia", "australia", "europe", "namerica", "samerica"};
constexpr double kPeople = 25500;
constexpr double kOpenAuctions = 12000;
constexpr double kClosedAuctions = 9750;
constexpr double kCategories = 1000;

// Rounds to the nearest whole number but not below 1: 2200 at scale 0.001 gives 2, and 1000 at
// scale 0.0001 gives 1 instead of 0. The lower bound matters because these counts are passed to
// below(), which divides by them.
std::uint32_t scaled(double count, double scale) {
    const double n = std::floor(count * scale + 0.5);
    return n < 1 ? 1u : static_cast<std::uint32_t>(n);
}

// A price in quarters, as text with two decimals.
std::string money(std::uint32_t quarters) {
    // Whole quarters keep prices exact, with no floating-point rounding: 7 becomes 1.75 and 8
    // becomes 2.00. The largest 32-bit value gives 1073741823.75, 13 characters, so the buffer is
    // ample.
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u", quarters / 4, (quarters % 4) * 25);
    return text;
}

// One open auction's prices, drawn before the document is written: people's
// incomes sometimes equal a current price.
struct Auction {
    std::uint32_t initial = 0;  // in quarters
    std::vector<std::uint32_t> increases;
    std::uint32_t current = 0;
};

// Meant for a single use: the constructor prepares counts and prices, and write() gives the
// finished string away while the generator has moved on.
class XMarkWriter {
public:
    explicit XMarkWriter(double scale)
        : m_items(0),
          m_people(scaled(kPeople, scale)),
          m_openAuctions(scaled(kOpenAuctions, scale)),
          m_closedAuctions(scaled(kClosedAuctions, scale)),
          m_categories(scaled(kCategories, scale)) {
        // The total is the sum of the rounded region counts, not a rounded total, so it matches
        // the items really written. At scale 0.0001 each region is raised or rounded to 1 and
        // m_items is 6, where scaling 21750 directly would give 2.
        for (double perRegion : kItemsPerRegion) {
            m_regionItems.push_back(scaled(perRegion, scale));
            m_items += m_regionItems.back();
        }
        // Has to follow the initialiser list, which sets m_openAuctions, and it takes the first
        // draws of the stream.
        drawAuctions();
    }

    std::string write() {
        // Reserves about 4,700 bytes per item for the whole document, roughly 102 MB for the
        // 21,750 items of scale 1, to avoid repeated regrowth. The cast comes before the
        // multiplication so that large scales do not wrap in 32 bits.
        m_out.reserve(static_cast<std::size_t>(m_items) * 4700);
        m_out +=
            "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
            "<!DOCTYPE site [\n"
            "<!ATTLIST item id ID #REQUIRED>\n"
            "<!ATTLIST person id ID #REQUIRED>\n"
            "<!ATTLIST category id ID #REQUIRED>\n"
            "<!ATTLIST open_auction id ID #REQUIRED>\n"
            "]>\n"
            "<site>\n";
        writeRegions();
        writeCategories();
        writeCatgraph();
        writePeople();
        writeOpenAuctions();
        writeClosedAuctions();
        m_out += "</site>\n";
        // A member is not moved implicitly on return; without std::move the whole document would
        // be copied.
        return std::move(m_out);
    }

private:
    void drawAuctions() {
        m_auctions.resize(m_openAuctions);
        for (Auction& auction : m_auctions) {
            // 4 to 803 quarters, a price from 1.00 to 200.75. The increases below are 6 to 60
            // quarters each, from 1.50 to 15.00.
            auction.initial = 4 + m_random.below(800);
            const std::uint32_t bidders = m_random.below(11);
            auction.current = auction.initial;
            for (std::uint32_t b = 0; b < bidders; ++b) {
                auction.increases.push_back(6 * (1 + m_random.below(10)));
                auction.current += auction.increases.back();
            }
            // About one auction in seven that has bidders leaves the last increase out of its
            // current price: 40 with increases 6 and 12 gives 46 instead of 58. The test for
            // bidders comes first because back() needs a non-empty vector.
            if (bidders > 0 && m_random.oneIn(7)) {
                auction.current -= auction.increases.back();
            }
        }
    }

    void word() { m_out += pick(kWords); }

    void words(std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (i > 0) {
                m_out += ' ';
            }
            word();
        }
    }

    // One of `choices`, drawn.
    template <std::size_t N>
    const char* pick(const char* const (&choices)[N]) {
        // N is the array's own length, so a list can grow without a count to update.
        return choices[m_random.below(static_cast<std::uint32_t>(N))];
    }

    // Copies the content as it is, without escaping, so callers must pass text free of less-than
    // signs and ampersands. The word lists and formatted numbers used here meet that.
    void element(const char* name, const std::string& content) {
        m_out += '<';
        m_out += name;
        m_out += '>';
        m_out += content;
        m_out += "</";
        m_out += name;
        m_out += ">\n";
    }

    // Writes an empty element whose attribute joins prefix and number: person and 7 give person7,
    // the form used for the id attributes. The number must be below the count of its kind for the
    // reference to have a target.
    void reference(const char* name, const char* attribute, const char* prefix,
                   std::uint32_t number) {
        m_out += '<';
        m_out += name;
        m_out += ' ';
        m_out += attribute;
        m_out += "=\"";
        m_out += prefix;
        m_out += std::to_string(number);
        m_out += "\"/>\n";
    }

    // Month, day, year, from 1998 to 2001. Days stop at 28 so that the date exists in every month.
    // Each call draws afresh, so separate dates have no order between them.
    std::string date() {
        char text[16];
        std::snprintf(text, sizeof text, "%02u/%02u/%04u", 1 + m_random.below(12),
                      1 + m_random.below(28), 1998 + m_random.below(4));
        return text;
    }

    std::string time() {
        char text[16];
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", m_random.below(24), m_random.below(60),
                      m_random.below(60));
        return text;
    }

    // An inline markup element inside a text: keyword, bold or emph, now
    // and then with another inside.
    void markup(int depth) {
        static const char* const kMarkup[] = {"keyword", "bold", "emph"};
        const char* name = kMarkup[m_random.below(3)];
        m_out += '<';
        m_out += name;
        m_out += '>';
        words(1 + m_random.below(3));
        // Only depth 0 can nest, so the recursion ends after one step. At depth 1 the first test
        // fails and no draw is taken.
        if (depth == 0 && m_random.oneIn(5)) {
            m_out += ' ';
            markup(1);
        }
        m_out += "</";
        m_out += name;
        m_out += '>';
    }

    // A text element of about `length` words; `echo`, when not null, is
    // put in it (an item's name, for the queries that look for it).
    void text(std::uint32_t length, const std::string* echo) {
        m_out += "<text>";
        for (std::uint32_t i = 0; i < length; ++i) {
            if (i > 0) {
                m_out += ' ';
            }
            if (m_random.oneIn(9)) {
                markup(0);
            } else {
                word();
            }
            // Places the echo after the middle word: with a length of 21 it follows the word at
            // index 10. A length of zero would never get here and would drop the echo, but the
            // callers ask for at least 10 words.
            if (echo != nullptr && i == length / 2) {
                m_out += ' ';
                m_out += *echo;
            }
        }
        m_out += "</text>\n";
    }

    // Nests at most two lists below a list started at depth 0; a start at depth 2 gives a flat
    // list of texts, without the draw for nesting. The echo goes to the first item only, and only
    // when that item is a text, since nested lists are passed null.
    void parlist(int depth, std::uint32_t items, const std::string* echo) {
        m_out += "<parlist>\n";
        for (std::uint32_t i = 0; i < items; ++i) {
            m_out += "<listitem>\n";
            if (depth < 2 && m_random.oneIn(4)) {
                parlist(depth + 1, 1 + m_random.below(3), nullptr);
            } else {
                text(10 + m_random.below(30), i == 0 ? echo : nullptr);
            }
            m_out += "</listitem>\n";
        }
        m_out += "</parlist>\n";
    }

    // A description: a text or a parlist; `longItems` makes a parlist long
    // enough to pass ten thousand characters without blanks.
    void description(bool longItems, const std::string* echo) {
        m_out += "<description>\n";
        if (longItems) {
            // Starting at depth 2 makes all 300 items texts of 10 to 39 words, about 7,350 words
            // on average. With words of three letters or more, that is well past ten thousand
            // characters. It also ensures that a given echo is placed.
            parlist(2, 300, echo);
        } else if (m_random.oneIn(2)) {
            text(20 + m_random.below(60), echo);
        } else {
            parlist(0, 2 + m_random.below(4), echo);
        }
        m_out += "</description>\n";
    }

    void writeRegions() {
        m_out += "<regions>\n";
        // Runs on across the regions instead of restarting in each, so the ids cover 0 to m_items
        // - 1, the range the itemref elements draw from.
        std::uint32_t id = 0;
        for (std::size_t r = 0; r < m_regionItems.size(); ++r) {
            m_out += '<';
            m_out += kRegions[r];
            m_out += ">\n";
            for (std::uint32_t i = 0; i < m_regionItems[r]; ++i) {
                writeItem(id++);
            }
            m_out += "</";
            m_out += kRegions[r];
            m_out += ">\n";
        }
        m_out += "</regions>\n";
    }

    void writeItem(std::uint32_t id) {
        m_out += "<item id=\"item" + std::to_string(id) + "\">\n";
        element("location", pick(kCountries));
        element("quantity", std::to_string(1 + m_random.below(2)));
        // Kept in a local because the description may repeat it through a pointer, which has to
        // stay valid during that call.
        const std::string name = std::string(pick(kWords)) + ' ' + pick(kWords);
        element("name", name);
        m_out += "<payment>";
        m_out += pick(kPayments);
        m_out += ", ";
        m_out += pick(kPayments);
        m_out += "</payment>\n";
        description(m_random.oneIn(150), m_random.oneIn(10) ? &name : nullptr);
        element("shipping", pick(kShipping));
        const std::uint32_t categories = 1 + m_random.below(4);
        for (std::uint32_t c = 0; c < categories; ++c) {
            reference("incategory", "category", "category", m_random.below(m_categories));
        }
        m_out += "<mailbox>\n";
        const std::uint32_t mails = m_random.below(3);
        for (std::uint32_t m = 0; m < mails; ++m) {
            m_out += "<mail>\n";
            element("from", personName());
            element("to", personName());
            element("date", date());
            text(15 + m_random.below(40), nullptr);
            m_out += "</mail>\n";
        }
        m_out += "</mailbox>\n";
        m_out += "</item>\n";
    }

    std::string personName() { return std::string(pick(kFirstNames)) + ' ' + pick(kLastNames); }

    void writeCategories() {
        m_out += "<categories>\n";
        for (std::uint32_t c = 0; c < m_categories; ++c) {
            m_out += "<category id=\"category" + std::to_string(c) + "\">\n";
            m_out += "<name>";
            words(2);
            m_out += "</name>\n";
            description(false, nullptr);
            m_out += "</category>\n";
        }
        m_out += "</categories>\n";
    }

    // Writes as many edges as there are categories but draws both ends freely, so a category may
    // have several edges, none, or one to itself.
    void writeCatgraph() {
        m_out += "<catgraph>\n";
        for (std::uint32_t c = 0; c < m_categories; ++c) {
            m_out += "<edge from=\"category" + std::to_string(m_random.below(m_categories)) +
                     "\" to=\"category" + std::to_string(m_random.below(m_categories)) + "\"/>\n";
        }
        m_out += "</catgraph>\n";
    }

    void writePeople() {
        m_out += "<people>\n";
        for (std::uint32_t p = 0; p < m_people; ++p) {
            writePerson(p);
        }
        m_out += "</people>\n";
    }

    void writePerson(std::uint32_t id) {
        m_out += "<person id=\"person" + std::to_string(id) + "\">\n";
        // Drawn once and reused, so that a person's name, mail address and home page share the
        // same last name.
        const char* last = pick(kLastNames);
        element("name", std::string(pick(kFirstNames)) + ' ' + last);
        element("emailaddress", std::string("mailto:") + last + '@' + pick(kWords) + ".example");
        if (m_random.oneIn(2)) {
            // Adding 1000000 to a draw below 9000000 keeps the last part at seven digits.
            element("phone", "+" + std::to_string(m_random.below(100)) + " (" +
                                 std::to_string(m_random.below(1000)) + ") " +
                                 std::to_string(1000000 + m_random.below(9000000)));
        }
        if (m_random.oneIn(2)) {
            element("homepage", std::string("http://www.") + pick(kWords) + ".example/~" + last);
        }
        if (m_random.oneIn(2)) {
            m_out += "<address>\n";
            element("street", std::to_string(1 + m_random.below(99)) + ' ' + pick(kWords) + " St");
            element("city", pick(kCities));
            element("country", pick(kCountries));
            element("zipcode", std::to_string(m_random.below(100000)));
            m_out += "</address>\n";
        }
        if (m_random.oneIn(2)) {
            element("creditcard", std::to_string(1000 + m_random.below(9000)) + ' ' +
                                      std::to_string(1000 + m_random.below(9000)) + ' ' +
                                      std::to_string(1000 + m_random.below(9000)) + ' ' +
                                      std::to_string(1000 + m_random.below(9000)));
        }
        if (m_random.below(4) != 0) {
            writeProfile();
        }
        if (m_random.oneIn(2)) {
            m_out += "<watches>\n";
            const std::uint32_t watches = 1 + m_random.below(6);
            for (std::uint32_t w = 0; w < watches; ++w) {
                reference("watch", "open_auction", "open_auction", m_random.below(m_openAuctions));
            }
            m_out += "</watches>\n";
        }
        m_out += "</person>\n";
    }

    // Incomes are in quarters like the auction prices, and both pass through money(), so equal
    // values give equal text. Ordinary incomes run from 5000.00 to 99999.75. One taken from an
    // auction is at most 350.75 (803 quarters plus ten increases of 60), so the two kinds never
    // overlap. The index is in range because m_auctions has m_openAuctions entries.
    void writeProfile() {
        // Now and then an income equal to an open auction's current price.
        const std::uint32_t income = m_random.oneIn(30)
                                         ? m_auctions[m_random.below(m_openAuctions)].current
                                         : 4 * 5000 + m_random.below(4 * 95000);
        m_out += "<profile income=\"" + money(income) + "\">\n";
        const std::uint32_t interests = m_random.below(4);
        for (std::uint32_t i = 0; i < interests; ++i) {
            reference("interest", "category", "category", m_random.below(m_categories));
        }
        if (m_random.oneIn(2)) {
            element("education", pick(kEducation));
        }
        if (m_random.oneIn(2)) {
            element("gender", m_random.oneIn(2) ? "male" : "female");
        }
        element("business", m_random.oneIn(2) ? "Yes" : "No");
        if (m_random.oneIn(2)) {
            element("age", std::to_string(10 + m_random.below(60)));
        }
        m_out += "</profile>\n";
    }

    void annotation() {
        m_out += "<annotation>\n";
        reference("author", "person", "person", m_random.below(m_people));
        description(false, nullptr);
        element("happiness", std::to_string(1 + m_random.below(10)));
        m_out += "</annotation>\n";
    }

    void writeOpenAuctions() {
        m_out += "<open_auctions>\n";
        for (std::uint32_t a = 0; a < m_openAuctions; ++a) {
            // Prices and bidder count come from the earlier draw and must not be drawn again here,
            // or the incomes already written would no longer equal a current price.
            const Auction& auction = m_auctions[a];
            m_out += "<open_auction id=\"open_auction" + std::to_string(a) + "\">\n";
            element("initial", money(auction.initial));
            if (m_random.oneIn(2)) {
                // Twice the initial price plus up to 99.75: an initial 10.00 gives a reserve from
                // 20.00 to 119.75.
                element("reserve", money(auction.initial * 2 + m_random.below(400)));
            }
            for (std::uint32_t increase : auction.increases) {
                m_out += "<bidder>\n";
                element("date", date());
                element("time", time());
                reference("personref", "person", "person", m_random.below(m_people));
                element("increase", money(increase));
                m_out += "</bidder>\n";
            }
            element("current", money(auction.current));
            reference("itemref", "item", "item", m_random.below(m_items));
            reference("seller", "person", "person", m_random.below(m_people));
            annotation();
            element("quantity", std::to_string(1 + m_random.below(2)));
            element("type", pick(kTypes));
            m_out += "<interval>\n";
            element("start", date());
            element("end", date());
            m_out += "</interval>\n";
            m_out += "</open_auction>\n";
        }
        m_out += "</open_auctions>\n";
    }

    // Independent of the open auctions: the elements carry no id and the price is drawn on the
    // spot, from 4 to 2003 quarters, or 1.00 to 500.75.
    void writeClosedAuctions() {
        m_out += "<closed_auctions>\n";
        for (std::uint32_t a = 0; a < m_closedAuctions; ++a) {
            m_out += "<closed_auction>\n";
            reference("seller", "person", "person", m_random.below(m_people));
            reference("buyer", "person", "person", m_random.below(m_people));
            reference("itemref", "item", "item", m_random.below(m_items));
            element("price", money(4 + m_random.below(4 * 500)));
            element("date", date());
            element("quantity", std::to_string(1 + m_random.below(2)));
            element("type", pick(kTypes));
            annotation();
            m_out += "</closed_auction>\n";
        }
        m_out += "</closed_auctions>\n";
    }

    // The seed is a constant, so the scale is the only input that varies the document.
    BenchRandom m_random{0x9E3779B97F4A7C15ull};
    std::string m_out;
    std::vector<std::uint32_t> m_regionItems;
    std::uint32_t m_items;
    std::uint32_t m_people;
    std::uint32_t m_openAuctions;
    std::uint32_t m_closedAuctions;
    std::uint32_t m_categories;
    // Filled by the constructor and only read afterwards; the entry at index a belongs to the
    // element with id open_auction followed by a.
    std::vector<Auction> m_auctions;
};

}  // namespace

std::string makeXMarkDocument(double scale) {
    return XMarkWriter(scale).write();
}

}  // namespace bench_support
