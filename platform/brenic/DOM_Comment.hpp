#pragma once

// DOM_Comment: the handle of a comment node. Ownership and thread-safety as
// for DOM_Node.

#include "platform/brenic/DOM_CharacterData.hpp"

class BRENIC_EXPORT DOM_Comment : public DOM_CharacterData {
public:
    DOM_Comment() noexcept = default;
    DOM_Comment(const DOM_Comment& other) noexcept = default;
    DOM_Comment(DOM_Comment&& other) noexcept = default;
    DOM_Comment& operator=(const DOM_Comment& other) noexcept = default;
    DOM_Comment& operator=(DOM_Comment&& other) noexcept = default;
    ~DOM_Comment() = default;
    // The node as a comment; null if it is of another kind.
    explicit DOM_Comment(const DOM_Node& node);

protected:
    explicit DOM_Comment(NodeImpl* impl) noexcept : DOM_CharacterData(impl) {}

    friend struct HandleAccess;
};
