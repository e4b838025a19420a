/*
 * Reads and changes an attribute through its shared node, with TreeOps doing the work on the
 * value; a null handle reads as null or false and ignores setValue.
 */
#include "platform/brenic/DOM_Attr.hpp"

#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

DOM_Attr::DOM_Attr(AttrImpl* impl) noexcept : DOM_Node(impl) {}

DOM_Attr::DOM_Attr(const DOM_Node& node) : DOM_Node(HandleAccess::ifType(node, ATTRIBUTE_NODE)) {}

DOMString DOM_Attr::getName() const {
    return getNodeName();
}

bool DOM_Attr::getSpecified() const {
    return m_impl && m_impl->has(NodeImpl::SPECIFIED);
}

DOMString DOM_Attr::getValue() const {
    return m_impl ? TreeOps::attrValue(m_impl) : DOMString();
}

void DOM_Attr::setValue(const DOMString& value) {
    if (m_impl) {
        // The cast holds because both constructors that take a node admit only attributes or null.
        TreeOps::setAttrValue(static_cast<AttrImpl*>(m_impl), TreeOps::viewOf(value));
    }
}

DOM_Element DOM_Attr::getOwnerElement() const {
    return HandleAccess::element(m_impl ? m_impl->m_parent : nullptr);
}
