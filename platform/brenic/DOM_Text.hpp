#pragma once

// DOM_Text: the handle of a text node (and the base of DOM_CDATASection).
// Ownership and thread-safety as for DOM_Node.

#include "platform/brenic/DOM_CharacterData.hpp"

class TextImpl;

class BRENIC_EXPORT DOM_Text : public DOM_CharacterData {
public:
    DOM_Text() noexcept = default;
    DOM_Text(const DOM_Text& other) noexcept = default;
    DOM_Text(DOM_Text&& other) noexcept = default;
    DOM_Text& operator=(const DOM_Text& other) noexcept = default;
    DOM_Text& operator=(DOM_Text&& other) noexcept = default;
    ~DOM_Text() = default;
    // The node as text (a text node or a CDATA section); null otherwise.
    explicit DOM_Text(const DOM_Node& node);

    // Keeps the units before `offset` and returns a new node of the same
    // kind with the rest, inserted right after this one when it has a
    // parent. offset > getLength(): INDEX_SIZE_ERR.
    DOM_Text splitText(unsigned int offset);

protected:
    explicit DOM_Text(TextImpl* impl) noexcept;

    friend struct HandleAccess;
};
