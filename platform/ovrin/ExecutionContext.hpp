// ExecutionContext: where a document processor collects the messages of a
// run. Parsers report each warning, error and fatal error through
// reportMessage. Held by pointer by those who report; never owned by them.
// Thread safety: defined by the implementing class.
#pragma once

#include "ovrinsupport_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinNode;

class OVRIN_EXPORT ExecutionContext {
public:
    ExecutionContext();
    virtual ~ExecutionContext();

    ExecutionContext(const ExecutionContext&) = delete;
    ExecutionContext& operator=(const ExecutionContext&) = delete;

    // One message line. `sourceNode` is the node of the input the message is
    // about and `styleNode` the node of the processing instructions that was
    // running; either may be null when there is none (parse messages pass
    // null for both).
    virtual void reportMessage(const OvrinDOMString& message, const OvrinNode* sourceNode,
                               const OvrinNode* styleNode) = 0;
};
