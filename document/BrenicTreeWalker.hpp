#pragma once

// BrenicTreeWalker: walks a tree of Brenic nodes without recursion and tells
// a subclass of each node twice: enterNode() when the walk reaches the node,
// before any of its descendants, and leaveNode() when it is done with the
// node and its whole subtree. Entries come in document order.
//
// The walk follows only first-child, next-sibling and parent links, so
// attributes, and the entities and notations of a document type, are never
// reported.
//
// traverse(start, stop) walks from `start` until it climbs back to `stop`,
// which receives no call. With `stop` the parent of `start`, every following
// sibling of `start` is reported too, each with its subtree, and the calls
// nest like brackets: one enterNode and one later leaveNode per node. When
// the walk climbs to an ancestor that is not `stop`, that ancestor receives
// leaveNode without an enterNode and the walk goes on with its following
// siblings. A walk that climbs above the root of the tree ends there, so a
// `stop` that is neither `start` nor one of its ancestors ends the walk at
// the root instead of running past it. traverse(start) is the walk with no
// stop node: from a root it reports the root first and last.
//
// The walker holds no state between calls; one walker may be used for
// several walks in turn. An exception from a callback or from the Brenic
// library ends the walk and passes to the caller; nodes already reported
// stay reported.
// Thread-safety: as for the Brenic nodes walked; a walker object is used by
// one thread at a time.

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOM_Node.hpp"

class BRENICLIAISON_EXPORT BrenicTreeWalker {
public:
    BrenicTreeWalker();
    BrenicTreeWalker(const BrenicTreeWalker& other);
    BrenicTreeWalker& operator=(const BrenicTreeWalker& other);
    virtual ~BrenicTreeWalker();

    // The walk from `start` to `stop` (a null handle, `start` itself, or an
    // ancestor of `start`).
    virtual void traverse(const DOM_Node& start, const DOM_Node& stop);

    // The walk from `start` with no stop node: it ends when it climbs above
    // the root.
    virtual void traverse(const DOM_Node& start);

protected:
    // The walk has reached `node`.
    virtual void enterNode(const DOM_Node& node) = 0;
    // The walk is done with `node` and its subtree.
    virtual void leaveNode(const DOM_Node& node) = 0;

private:
    // The walk that both forms share; a null `stop` is the one-argument form.
    void walk(const DOM_Node& start, const DOM_Node& stop);
};
