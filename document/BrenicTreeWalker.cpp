#include "document/BrenicTreeWalker.hpp"

#include "platform/brenic/DOM_NodeCursor.hpp"

BrenicTreeWalker::BrenicTreeWalker() = default;

BrenicTreeWalker::BrenicTreeWalker(const BrenicTreeWalker&) = default;

BrenicTreeWalker& BrenicTreeWalker::operator=(const BrenicTreeWalker&) = default;

BrenicTreeWalker::~BrenicTreeWalker() = default;

void BrenicTreeWalker::traverse(const DOM_Node& start, const DOM_Node& stop) {
    walk(start, stop);
}

void BrenicTreeWalker::traverse(const DOM_Node& start) {
    walk(start, DOM_Node());
}

void BrenicTreeWalker::walk(const DOM_Node& start, const DOM_Node& stop) {
    // One cursor moves through the tree: its moves take no reference on the
    // document, where a handle made for each step would take one and drop
    // it again.
    DOM_NodeCursor cursor(start);
    // A null node is above every root: the walk always ends there, whatever
    // the stop node.
    while (!cursor.isNull() && cursor.getNode() != stop) {
        enterNode(cursor.getNode());
        if (cursor.moveToFirstChild()) {
            continue;
        }
        // No child: leave the node and move to its next sibling, climbing
        // (and leaving) ancestors for as long as there is none.
        for (;;) {
            leaveNode(cursor.getNode());
            if (cursor.moveToNextSibling()) {
                break;
            }
            if (!cursor.moveToParentNode() || cursor.getNode() == stop) {
                return;
            }
        }
    }
}
