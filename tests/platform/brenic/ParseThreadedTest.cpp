// Separate parsers on separate threads at once: each finds its own
// resolver, error handler and limits, with libxml2's process-wide hooks
// shared between them.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/SAXParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

// Four threads each run twenty rounds of a good DOM parse and a malformed SAX parse. All ask for
// the same id, "e.ent", but each resolver answers with its thread's number, so a resolver mixed up
// between threads shows in the tree. Every thread writes only its own element of vectors sized
// beforehand, so no lock is needed, and the results are read after join().
TEST(ParallelParses, EachParserKeepsItsOwnEntitiesAndErrors) {
    constexpr int kThreads = 4;
    std::vector<std::string> trees(kThreads);
    std::vector<std::size_t> fatals(kThreads);
    std::vector<std::string> messages(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &trees, &fatals, &messages] {
            const std::string id = std::to_string(t);
            TableResolver resolver(
                std::vector<TableResolver::Entry>{{"e.ent", "thread " + id + " <x/>"}});
            for (int round = 0; round < 20; ++round) {
                // New in each round and shared by both parsers, so a count of one also shows that
                // the good parse had no fatal error.
                RecordingErrorHandler errors;
                DOMParser parser;
                parser.setEntityResolver(&resolver);
                parser.setErrorHandler(&errors);
                MemBufInputSource good =
                    memory("<!DOCTYPE r [<!ENTITY e SYSTEM 'e.ent'>]><r n='" + id + "'>&e;</r>");
                parser.parse(good);
                // Each round overwrites the last, so the final checks see round twenty.
                trees[t] = dump(parser.getDocument());
                SAXParser sax;
                sax.setErrorHandler(&errors);
                // A name cannot start with a digit, so "<0/>" is malformed.
                MemBufInputSource bad = memory("<r>\n<" + id + "/></r>", u"bad.xml");
                sax.parse(bad);
                fatals[t] = errors.count("fatal");
                messages[t] = errors.problems.empty() ? "" : errors.problems.back().systemId;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        const std::string id = std::to_string(t);
        EXPECT_EQ(trees[t], "<r n=\"" + id + "\">&e{thread " + id + " <x></x>}</r>");
        EXPECT_EQ(fatals[t], 1u);
        EXPECT_EQ(messages[t], "bad.xml");
    }
}

}  // namespace
