#include "bridges/BrenicCharacterDataBridgeBase.hpp"

#include <cassert>
#include <utility>

#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicBridgeNavigator.hpp"
#include "bridges/BrenicDOM_TextHack.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "interface/OvrinCDATASection.hpp"
#include "interface/OvrinComment.hpp"
#include "interface/OvrinText.hpp"
#include "platform/brenic/DOM_CDATASection.hpp"
#include "platform/brenic/DOM_Comment.hpp"

template <class Interface, class Handle, OvrinNode::NodeType Type>
BrenicCharacterDataBridgeBase<Interface, Handle, Type>::BrenicCharacterDataBridgeBase(
    Handle theNode, const BrenicBridgeNavigator& theNavigator)
    : m_brenicNode(std::move(theNode)) {
    // Made in an arena slot only, over the slot's navigator.
    assert(BrenicBridgeSlot::isNavigatorOf(this, theNavigator));
    (void)theNavigator;
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
BrenicCharacterDataBridgeBase<Interface, Handle, Type>::~BrenicCharacterDataBridgeBase() = default;

// OvrinNode

template <class Interface, class Handle, OvrinNode::NodeType Type>
const OvrinDOMString& BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getNodeName() const {
    return navigator().getPooledName(m_brenicNode.getNodeNameView());
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
const OvrinDOMString& BrenicCharacterDataBridgeBase<Interface, Handle, Type>::pooledData() const {
    const BrenicBridgeNavigator& theNavigator = navigator();
    return m_value.get(theNavigator, [&]() -> const OvrinDOMString& {
        return theNavigator.getPooledValue(m_brenicNode.getNodeValueView());
    });
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
const OvrinDOMString& BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getNodeValue() const {
    return pooledData();
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode::NodeType BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getNodeType() const {
    // The answer is the template argument and the node is not asked, so an instantiation has to
    // pair each handle type with its own constant, as DOM_Comment with COMMENT_NODE.
    return Type;
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getParentNode() const {
    return navigator().getParentNode(m_brenicNode);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
const OvrinNodeList* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getChildNodes() const {
    // Null and not an empty list, so a caller that walks nodes of mixed types must test the
    // pointer before iterating. The same goes for getAttributes.
    return nullptr;
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getFirstChild() const {
    return nullptr;
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getLastChild() const {
    return nullptr;
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getPreviousSibling() const {
    return navigator().getPreviousSibling(m_brenicNode);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getNextSibling() const {
    return navigator().getNextSibling(m_brenicNode);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
const OvrinNamedNodeMap* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getAttributes()
    const {
    return nullptr;
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinDocument* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getOwnerDocument() const {
    return BrenicNodeBridgeSupport::getOwnerDocument(navigator());
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::cloneNode(bool deep) const {
    return navigator().cloneNode(this, m_brenicNode, deep);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::insertBefore(OvrinNode*,
                                                                                OvrinNode*) {
    // A null child or a node of another document gets the same error code here as a well-formed
    // child, not NOT_FOUND_ERR or WRONG_DOCUMENT_ERR. The other three child operations share this
    // helper, so they refuse alike.
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::replaceChild(OvrinNode*,
                                                                                OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::removeChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinNode* BrenicCharacterDataBridgeBase<Interface, Handle, Type>::appendChild(OvrinNode*) {
    return BrenicNodeBridgeSupport::refuseChildOperation();
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
bool BrenicCharacterDataBridgeBase<Interface, Handle, Type>::hasChildNodes() const {
    // Must stay in step with getFirstChild and getLastChild, which return null.
    return false;
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
void BrenicCharacterDataBridgeBase<Interface, Handle, Type>::setNodeValue(
    const OvrinDOMString& nodeValue) {
    BrenicNodeBridgeSupport::setNodeValue(m_brenicNode, nodeValue, navigator());
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
void BrenicCharacterDataBridgeBase<Interface, Handle, Type>::normalize() {
    BrenicNodeBridgeSupport::normalize(m_brenicNode, navigator());
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
bool BrenicCharacterDataBridgeBase<Interface, Handle, Type>::supports(
    const OvrinDOMString& feature, const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicNode, feature, version);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
const OvrinDOMString& BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getNamespaceURI()
    const {
    return navigator().getPooledName(m_brenicNode.getNamespaceURIView());
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
const OvrinDOMString& BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getPrefix() const {
    return navigator().getPooledName(m_brenicNode.getPrefixView());
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
const OvrinDOMString& BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getLocalName() const {
    return navigator().getPooledName(m_brenicNode.getLocalNameView());
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
void BrenicCharacterDataBridgeBase<Interface, Handle, Type>::setPrefix(
    const OvrinDOMString& prefix) {
    // Not refused at this level, unlike the child operations: the handle and the prefix go to the
    // helper, and the outcome is decided there.
    BrenicBridgeHelper::setPrefix(m_brenicNode, prefix);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
bool BrenicCharacterDataBridgeBase<Interface, Handle, Type>::isIndexed() const {
    return BrenicNodeBridgeSupport::isIndexed(navigator());
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
unsigned long BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getIndex() const {
    return navigator().getIndex();
}

// OvrinCharacterData. The data edits change no structure: the navigator
// needs no word of them.

template <class Interface, class Handle, OvrinNode::NodeType Type>
const OvrinDOMString& BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getData() const {
    return pooledData();
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
unsigned int BrenicCharacterDataBridgeBase<Interface, Handle, Type>::getLength() const {
    // Read from the node at each call, so it follows edits at once. It counts in the units that
    // offsets use: for "abcde" it is 5, and the characters sit at offsets 0 to 4.
    return m_brenicNode.getLength();
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
OvrinDOMString BrenicCharacterDataBridgeBase<Interface, Handle, Type>::substringData(
    unsigned int offset, unsigned int count) const {
    // Returned by value, unlike getData, so the caller owns the piece and the lifetime of the pool
    // does not matter to it. By the DOM definition, offset 1 and count 3 on "abcde" give "bcd".
    return BrenicBridgeHelper::substringData(m_brenicNode, offset, count);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
void BrenicCharacterDataBridgeBase<Interface, Handle, Type>::appendData(const OvrinDOMString& arg) {
    // The handle refers to a shared Brenic node, so this edit and the ones below show through
    // other handles on that node too.
    BrenicBridgeHelper::appendData(m_brenicNode, arg);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
void BrenicCharacterDataBridgeBase<Interface, Handle, Type>::insertData(unsigned int offset,
                                                                        const OvrinDOMString& arg) {
    // By the DOM definition an offset equal to the length is valid and appends: "d" at offset 3 of
    // "abc" gives "abcd".
    BrenicBridgeHelper::insertData(m_brenicNode, offset, arg);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
void BrenicCharacterDataBridgeBase<Interface, Handle, Type>::deleteData(unsigned int offset,
                                                                        unsigned int count) {
    BrenicBridgeHelper::deleteData(m_brenicNode, offset, count);
}

template <class Interface, class Handle, OvrinNode::NodeType Type>
void BrenicCharacterDataBridgeBase<Interface, Handle, Type>::replaceData(
    unsigned int offset, unsigned int count, const OvrinDOMString& arg) {
    // By the DOM definition this equals a delete followed by an insert at the same offset: on
    // "abcde", offset 1, count 3 and "X" give "aXe".
    BrenicBridgeHelper::replaceData(m_brenicNode, offset, count, arg);
}

// These lines must stay below all the member definitions, because an explicit instantiation emits
// only the members already defined at that point. Another kind of character data would need its
// own line here and a matching extern template declaration in its bridge's header.
template class BRENICLIAISON_EXPORT
    BrenicCharacterDataBridgeBase<OvrinText, BrenicDOM_TextHack, OvrinNode::TEXT_NODE>;
template class BRENICLIAISON_EXPORT BrenicCharacterDataBridgeBase<
    OvrinCDATASection, DOM_CDATASection, OvrinNode::CDATA_SECTION_NODE>;
template class BRENICLIAISON_EXPORT
    BrenicCharacterDataBridgeBase<OvrinComment, DOM_Comment, OvrinNode::COMMENT_NODE>;
