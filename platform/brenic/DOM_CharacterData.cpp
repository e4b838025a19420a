/*
 * Reads and edits the UTF-16 data of text, CDATA section and comment nodes. Append, insert, delete
 * and replace are each a case of edit(), which checks its arguments, builds the whole new text and
 * hands it to TreeOps. On a null handle readers return an empty result and editors do nothing,
 * before any offset is looked at.
 */
#include "platform/brenic/DOM_CharacterData.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

#include <string>

namespace {

// The cast is unchecked, so n must be one of the three kinds that the converting constructor
// accepts.
std::u16string_view dataOf(const NodeImpl* n) {
    return static_cast<const CharacterDataImpl*>(n)->data().view();
}

// An offset equal to the length passes, which lets text be inserted at the very end.
void checkOffset(const NodeImpl* n, unsigned int offset) {
    if (offset > dataOf(n).size()) {
        throw DOM_DOMException(DOM_DOMException::INDEX_SIZE_ERR);
    }
}

// The data with `count` units from `offset` (count clipped) replaced by `arg`.
void edit(NodeImpl* n, unsigned int offset, unsigned int count, const DOMString& arg) {
    // Both checks come before any text is built, so a refused edit leaves the node as it was.
    TreeOps::checkWritable(n);
    checkOffset(n, offset);
    std::u16string_view data = dataOf(n);
    // Clipping against the units left, not against offset + count, keeps a huge count from
    // wrapping. With 5 units, offset 3 and count 10, end is 3 + min(10, 2) = 5.
    std::size_t end = offset + std::min<std::size_t>(count, data.size() - offset);
    std::u16string result;
    result.reserve(data.size() - (end - offset) + arg.length());
    result.append(data.substr(0, offset));
    result.append(TreeOps::viewOf(arg));
    result.append(data.substr(end));
    TreeOps::setCharacterData(n, result);
}

}  // namespace

DOM_CharacterData::DOM_CharacterData(const DOM_Node& node) : DOM_Node(nullptr) {
    NodeImpl* p = HandleAccess::impl(node);
    if (p &&
        (p->m_type == TEXT_NODE || p->m_type == CDATA_SECTION_NODE || p->m_type == COMMENT_NODE)) {
        *this = DOM_CharacterData(p);
    }
}

DOMString DOM_CharacterData::getData() const {
    return m_impl ? TreeOps::characterData(m_impl) : DOMString();
}

void DOM_CharacterData::setData(const DOMString& data) {
    if (!m_impl) {
        return;
    }
    TreeOps::setCharacterData(m_impl, TreeOps::viewOf(data));
}

unsigned int DOM_CharacterData::getLength() const {
    return m_impl ? static_cast<unsigned int>(dataOf(m_impl).size()) : 0;
}

DOMString DOM_CharacterData::substringData(unsigned int offset, unsigned int count) const {
    if (!m_impl) {
        return DOMString();
    }
    checkOffset(m_impl, offset);
    DOMString all = TreeOps::characterData(m_impl);
    // checkOffset has run, so the subtraction cannot wrap. With 5 units, offset 1 and count 9, n
    // is 4. Equality with the full length implies offset 0, so the whole string can be returned
    // without making a new one.
    unsigned int n = std::min(count, all.length() - offset);
    if (n == all.length()) {
        return all;
    }
    return DOMString(all.rawBuffer() + offset, n);
}

void DOM_CharacterData::appendData(const DOMString& arg) {
    if (!m_impl) {
        return;
    }
    edit(m_impl, getLength(), 0, arg);
}

void DOM_CharacterData::insertData(unsigned int offset, const DOMString& arg) {
    if (!m_impl) {
        return;
    }
    edit(m_impl, offset, 0, arg);
}

void DOM_CharacterData::deleteData(unsigned int offset, unsigned int count) {
    if (!m_impl) {
        return;
    }
    edit(m_impl, offset, count, DOMString());
}

void DOM_CharacterData::replaceData(unsigned int offset, unsigned int count, const DOMString& arg) {
    if (!m_impl) {
        return;
    }
    edit(m_impl, offset, count, arg);
}
