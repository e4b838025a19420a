#pragma once

// DOM_CharacterData: the handle of a text, CDATA section or comment node.
//
// Offsets and counts are in UTF-16 code units. An offset past the end raises
// INDEX_SIZE_ERR; a count that reaches past the end takes the rest. Every
// edit gives the node new data (strings handed out before keep the old
// units). Ownership and thread-safety as for DOM_Node.

#include "platform/brenic/DOM_Node.hpp"

class BRENIC_EXPORT DOM_CharacterData : public DOM_Node {
public:
    DOM_CharacterData() noexcept = default;
    DOM_CharacterData(const DOM_CharacterData& other) noexcept = default;
    DOM_CharacterData(DOM_CharacterData&& other) noexcept = default;
    DOM_CharacterData& operator=(const DOM_CharacterData& other) noexcept = default;
    DOM_CharacterData& operator=(DOM_CharacterData&& other) noexcept = default;
    ~DOM_CharacterData() = default;
    // The node as character data; null if it is of another kind.
    explicit DOM_CharacterData(const DOM_Node& node);

    DOMString getData() const;
    void setData(const DOMString& data);
    unsigned int getLength() const;
    DOMString substringData(unsigned int offset, unsigned int count) const;
    void appendData(const DOMString& arg);
    void insertData(unsigned int offset, const DOMString& arg);
    void deleteData(unsigned int offset, unsigned int count);
    void replaceData(unsigned int offset, unsigned int count, const DOMString& arg);

protected:
    explicit DOM_CharacterData(NodeImpl* impl) noexcept : DOM_Node(impl) {}

    friend struct HandleAccess;
};
