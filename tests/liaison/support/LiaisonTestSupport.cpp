/*
 * Gives the liaison tests in-memory sources, a context that stores messages as UTF-8, and a
 * std::cerr capture that lasts until its destructor puts the old buffer back.
 */
#include "tests/liaison/support/LiaisonTestSupport.hpp"

#include <iostream>

namespace liaison_test {

std::unique_ptr<MemBufInputSource> memory(const std::string& xml, const char16_t* systemId) {
    return std::make_unique<MemBufInputSource>(xml, systemId);
}

void RecordingContext::reportMessage(const OvrinDOMString& message, const OvrinNode* sourceNode,
                                     const OvrinNode* styleNode) {
    m_messages.push_back(message.toUTF8());
    // Once false it stays false, so one check covers all reports.
    m_nodesAlwaysNull = m_nodesAlwaysNull && sourceNode == nullptr && styleNode == nullptr;
}

StderrCapture::StderrCapture() : m_saved(std::cerr.rdbuf(m_buffer.rdbuf())) {}

StderrCapture::~StderrCapture() {
    std::cerr.rdbuf(m_saved);
}

}  // namespace liaison_test
