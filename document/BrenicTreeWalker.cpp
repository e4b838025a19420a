#include "document/BrenicTreeWalker.hpp"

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
    DOM_Node current = start;
    // A null current node is above every root: the walk always ends there,
    // whatever the stop node.
    while (current != stop && !current.isNull()) {
        enterNode(current);
        DOM_Node next = current.getFirstChild();
        // No child: leave the current node and move to its next sibling,
        // climbing (and leaving) ancestors for as long as there is none.
        while (next.isNull()) {
            leaveNode(current);
            next = current.getNextSibling();
            if (next.isNull()) {
                current = current.getParentNode();
                if (current == stop || current.isNull()) {
                    next = current;
                    break;
                }
            }
        }
        current = next;
    }
}
