#pragma once

// DOM_ProcessingInstruction: the handle of a processing instruction (a target and its data).
// Ownership and thread-safety as for DOM_Node.

#include "platform/brenic/DOM_Node.hpp"

class BRENIC_EXPORT DOM_ProcessingInstruction : public DOM_Node {
public:
    DOM_ProcessingInstruction() noexcept = default;
    DOM_ProcessingInstruction(const DOM_ProcessingInstruction& other) noexcept = default;
    DOM_ProcessingInstruction(DOM_ProcessingInstruction&& other) noexcept = default;
    DOM_ProcessingInstruction& operator=(const DOM_ProcessingInstruction& other) noexcept = default;
    DOM_ProcessingInstruction& operator=(DOM_ProcessingInstruction&& other) noexcept = default;
    ~DOM_ProcessingInstruction() = default;
    // The node as this kind; null if it is of another kind.
    explicit DOM_ProcessingInstruction(const DOM_Node& node);

    DOMString getTarget() const;
    DOMString getData() const;
    // Read-only node: NO_MODIFICATION_ALLOWED_ERR.
    void setData(const DOMString& data);

protected:
    explicit DOM_ProcessingInstruction(NodeImpl* impl) noexcept : DOM_Node(impl) {}

    friend struct HandleAccess;
};
