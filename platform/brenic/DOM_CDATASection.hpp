#pragma once

// DOM_CDATASection: the handle of a CDATA section node. Ownership and
// thread-safety as for DOM_Node.

#include "platform/brenic/DOM_Text.hpp"

class BRENIC_EXPORT DOM_CDATASection : public DOM_Text {
public:
    DOM_CDATASection() noexcept = default;
    DOM_CDATASection(const DOM_CDATASection& other) noexcept = default;
    DOM_CDATASection(DOM_CDATASection&& other) noexcept = default;
    DOM_CDATASection& operator=(const DOM_CDATASection& other) noexcept = default;
    DOM_CDATASection& operator=(DOM_CDATASection&& other) noexcept = default;
    ~DOM_CDATASection() = default;
    // The node as a CDATA section; null if it is of another kind.
    explicit DOM_CDATASection(const DOM_Node& node);

protected:
    explicit DOM_CDATASection(TextImpl* impl) noexcept : DOM_Text(impl) {}

    friend struct HandleAccess;
};
