/*
 * Lets several threads read one document built in thread-safe mode and checks that they see the
 * same thing as a single reader afterwards. Each thread turns what it reads into a string through
 * the shared helper, so the comparison is plain string equality.
 */
#include "bridges/BrenicElementBridge.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinNodeList.hpp"
#include "tests/bridges/support/BrenicNodeBridgeFixture.hpp"

namespace {

using namespace nodebridgetest;

// What one reader sees of a thread-safe document: every node with its
// strings, attributes, declarations and links, and the element lists of the
// document element.
std::string readEverything(const BridgedDocument& doc) {
    // The lists come from the document element itself, so concurrent readers ask the same element
    // for the same names.
    const OvrinElement* root = static_cast<const OvrinElement*>(doc.element(u"root"));
    std::string seen = dumpBridge(doc.bridge.get());
    for (const char16_t* name : {u"item", u"b", u"*"}) {
        const OvrinNodeList* list = root->getElementsByTagName(ovrin(name));
        seen += std::to_string(list->getLength());
        for (unsigned int i = 0; i < list->getLength(); ++i) {
            // Nodes are written as indexes, so order counts too: a list of two nodes at 4 and 9
            // would add "2 4 9".
            seen += " " + std::to_string(list->item(i)->getIndex());
        }
        seen += "\n";
    }
    return seen;
}

TEST(BrenicElementBridgeThreadedTest, ManyReadersOfAThreadSafeDocumentSeeOneDocument) {
    BridgedDocument doc(kEveryKind, Mode::threadSafe);
    constexpr int kThreads = 8;
    // Sized before any thread starts, so each reader assigns only to its own slot and the vector
    // never reallocates under them.
    std::vector<std::string> seen(kThreads);
    std::vector<std::thread> readers;
    for (int t = 0; t < kThreads; ++t) {
        // The slot number t is captured by value, since the loop variable changes while threads
        // start. Each round overwrites the slot, so the last of the 20 readings is the one
        // compared.
        readers.emplace_back([&doc, &seen, t] {
            for (int round = 0; round < 20; ++round) {
                seen[t] = readEverything(doc);
            }
        });
    }
    for (std::thread& reader : readers) {
        // Joining comes before any use of seen; it also makes the readers' writes visible to this
        // thread.
        reader.join();
    }
    EXPECT_EQ(dumpBridge(doc.bridge.get()), dumpBrenic(doc.brenic));
    const std::string alone = readEverything(doc);
    for (const std::string& s : seen) {
        EXPECT_EQ(s, alone);
    }
}

}  // namespace
