/*
 * Narrows a node handle to a processing instruction, whose target is read as the node's name and
 * whose data goes through the shared character data helpers.
 */
#include "platform/brenic/DOM_ProcessingInstruction.hpp"

#include "platform/brenic/internal/HandleAccess.hpp"
#include "platform/brenic/internal/TreeOps.hpp"

DOM_ProcessingInstruction::DOM_ProcessingInstruction(const DOM_Node& node)
    : DOM_Node(HandleAccess::ifType(node, PROCESSING_INSTRUCTION_NODE)) {}

DOMString DOM_ProcessingInstruction::getTarget() const {
    return getNodeName();
}

DOMString DOM_ProcessingInstruction::getData() const {
    return m_impl ? TreeOps::characterData(m_impl) : DOMString();
}

void DOM_ProcessingInstruction::setData(const DOMString& data) {
    // A null handle drops the write silently instead of throwing.
    if (!m_impl) {
        return;
    }
    TreeOps::setCharacterData(m_impl, TreeOps::viewOf(data));
}
