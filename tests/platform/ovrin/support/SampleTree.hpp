// A fixed sample document built from the fake nodes:
//
//   #document
//     root      xmlns="urn:default" xmlns:p="urn:p" id="r"
//       first   lang="en"
//         "one"
//         inner
//       second  xmlns:p="urn:inner" xmlns=""
//         leaf
//       "tail"
//
// `inDocumentOrder` lists every node, attributes included, in document
// order.
#pragma once

#include <vector>

#include "tests/platform/ovrin/support/FakeNodes.hpp"

struct SampleTree {
    SampleTree();
    SampleTree(const SampleTree&) = delete;
    SampleTree& operator=(const SampleTree&) = delete;

    fake::Document document;
    fake::Element root{"root"};
    fake::Attr rootDefault{"xmlns", "urn:default"};
    fake::Attr rootP{"xmlns:p", "urn:p"};
    fake::Attr rootId{"id", "r"};
    fake::Element first{"first"};
    fake::Attr firstLang{"lang", "en"};
    fake::Text one{"one"};
    fake::Element inner{"inner"};
    fake::Element second{"second"};
    fake::Attr secondP{"xmlns:p", "urn:inner"};
    fake::Attr secondDefault{"xmlns", ""};
    fake::Element leaf{"leaf"};
    fake::Text tail{"tail"};

    std::vector<OvrinNode*> inDocumentOrder;
    // The same nodes' tree links, in the same order.
    std::vector<fake::Links*> links;
};
