/*
 * Narrows a general node handle to a CDATA section by checking its kind.
 */
#include "platform/brenic/DOM_CDATASection.hpp"

#include "platform/brenic/internal/HandleAccess.hpp"

DOM_CDATASection::DOM_CDATASection(const DOM_Node& node)
    : DOM_Text(static_cast<TextImpl*>(HandleAccess::ifType(node, CDATA_SECTION_NODE))) {}
