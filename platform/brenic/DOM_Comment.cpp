/*
 * Narrows a general node handle to a comment by checking its kind.
 */
#include "platform/brenic/DOM_Comment.hpp"

#include "platform/brenic/internal/HandleAccess.hpp"

DOM_Comment::DOM_Comment(const DOM_Node& node)
    : DOM_CharacterData(HandleAccess::ifType(node, COMMENT_NODE)) {}
