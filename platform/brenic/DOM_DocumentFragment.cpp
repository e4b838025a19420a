/*
 * Narrows a general node handle to a document fragment by checking its kind.
 */
#include "platform/brenic/DOM_DocumentFragment.hpp"

#include "platform/brenic/internal/HandleAccess.hpp"

DOM_DocumentFragment::DOM_DocumentFragment(const DOM_Node& node)
    : DOM_Node(HandleAccess::ifType(node, DOCUMENT_FRAGMENT_NODE)) {}
