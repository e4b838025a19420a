// Parsers on separate threads at once, each reusing its names across many
// documents: no parser sees the names of another's.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/brenic/DOMParser.hpp"
#include "support/ParseSupport.hpp"

using namespace parse_test;

namespace {

TEST(ParallelNameCaches, EachParserKeepsItsOwnNames) {
    constexpr int kThreads = 4;
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            const std::string id = std::to_string(t);
            // Two documents whose names differ per thread and swap order, so
            // that a name from the other document or another thread shows.
            const std::string xml[2] = {"<r" + id + " xmlns:p='urn:" + id + "'><p:a" + id + " b" +
                                            id + "='1'/></r" + id + ">",
                                        "<p:a" + id + " xmlns:p='urn:" + id + "x'><r" + id + " b" +
                                            id + "='2'/></p:a" + id + ">"};
            const std::string expected[2] = {
                "<r" + id + " xmlns:p=\"urn:" + id + "\"><p:a" + id + " b" + id + "=\"1\"></p:a" +
                    id + "></r" + id + ">",
                "<p:a" + id + " xmlns:p=\"urn:" + id + "x\"><r" + id + " b" + id + "=\"2\"></r" +
                    id + "></p:a" + id + ">"};
            DOMParser parser;
            parser.setDoNamespaces(true);
            for (int round = 0; round < 50; ++round) {
                MemBufInputSource source = memory(xml[round % 2]);
                parser.parse(source);
                const std::string got = dump(parser.getDocument());
                const std::string gotUri = utf8(
                    parser.getDocument().getDocumentElement().getFirstChild().getNamespaceURI());
                const std::string wantUri = round % 2 == 0 ? "urn:" + id : "";
                if (got != expected[round % 2] || gotUri != wantUri) {
                    failures[t] = got + " " + gotUri;
                    return;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], "") << "thread " << t;
    }
}

}  // namespace
