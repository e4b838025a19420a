/*
 * Narrows a node handle to text or CDATA and splits such a node in two at a given offset.
 */
#include "platform/brenic/DOM_Text.hpp"

#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

DOM_Text::DOM_Text(TextImpl* impl) noexcept : DOM_CharacterData(impl) {}

DOM_Text::DOM_Text(const DOM_Node& node)
    : DOM_CharacterData(HandleAccess::ifType(node, TEXT_NODE, CDATA_SECTION_NODE)) {}

DOM_Text DOM_Text::splitText(unsigned int offset) {
    if (!m_impl) {
        return DOM_Text();
    }
    TreeOps::checkWritable(m_impl);
    auto* self = static_cast<CharacterDataImpl*>(m_impl);
    StrRef data = self->data();
    // An offset equal to the length is allowed: for five units, 5 gives an empty new node and 6
    // throws.
    if (offset > data.length) {
        throw DOM_DOMException(DOM_DOMException::INDEX_SIZE_ERR);
    }
    DocumentImpl* doc = storageOf(m_impl);
    // Keep the old units alive while the node's data is replaced.
    DOMString old = TreeOps::characterData(m_impl);
    // Made before this node is cut, so that if creation throws, the text here is still whole.
    CharacterDataImpl* rest =
        doc->newCharacterData(m_impl->m_type, old.rawBuffer() + offset, old.length() - offset);
    TreeOps::setCharacterData(m_impl, std::u16string_view(old.rawBuffer(), offset));
    // Without a parent the new node stays unlinked, reached through the returned handle.
    if (NodeImpl* parent = TreeOps::parentOf(m_impl)) {
        TreeOps::link(static_cast<ParentNodeImpl*>(parent)->m_firstChild, parent, rest,
                      m_impl->m_next);
    }
    doc->changed();
    return HandleAccess::text(rest);
}
