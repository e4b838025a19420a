/*
 * Adds splitting and the whitespace test to the character data bridges, for text and CDATA
 * sections alike. The template bodies are visible only here, so the instantiations at the end
 * supply the code that other sources link to.
 */
#include "bridges/BrenicTextBridgeBase.hpp"

#include <utility>

#include "bridges/BrenicBridgeNavigator.hpp"
#include "platform/ovrin/OvrinStringFunctions.hpp"

template <class Interface, class Handle, OvrinNode::NodeType Type>
BrenicTextBridgeBase<Interface, Handle, Type>::BrenicTextBridgeBase(
    Handle theNode, const BrenicBridgeNavigator& theNavigator)
    : BrenicCharacterDataBridgeBase<Interface, Handle, Type>(std::move(theNode), theNavigator) {}

template <class Interface, class Handle, OvrinNode::NodeType Type>
BrenicTextBridgeBase<Interface, Handle, Type>::~BrenicTextBridgeBase() = default;

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinText* BrenicTextBridgeBase<Interface, Handle, Type>::splitText(unsigned int offset) {
    return this->navigator().splitText(this->m_brenicNode, offset);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
bool BrenicTextBridgeBase<Interface, Handle, Type>::isIgnorableWhitespace() const {
    // Judged by the characters alone; no DTD content model is consulted.
    return isXMLWhitespace(this->getData());
}

// Another combination of interface and handle needs its own instantiation here.
template class BRENICLIAISON_EXPORT
    BrenicTextBridgeBase<OvrinText, BrenicDOM_TextHack, OvrinNode::TEXT_NODE>;
template class BRENICLIAISON_EXPORT
    BrenicTextBridgeBase<OvrinCDATASection, DOM_CDATASection, OvrinNode::CDATA_SECTION_NODE>;
