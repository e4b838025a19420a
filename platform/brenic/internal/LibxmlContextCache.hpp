#pragma once

// LibxmlContextCache: one libxml2 parser context per thread, kept from one
// parse to the next.
//
// A libxml2 context owns a name dictionary, and making or freeing one takes
// a lock that all of libxml2 shares (the dictionary's reference count and
// its random seed are guarded by one global mutex). A parse that made its
// own context and let its document reference the dictionary would take that
// lock four times; on many threads parsing small documents the threads then
// spend most of their time waiting for each other. A context taken from
// here is reset instead of made, and the driver's documents hold no
// reference to its dictionary (names are copied into them), so a parse
// takes no lock shared with other threads.
//
// A context is kept only while it stays small: its dictionary holds at most
// kMaxNames names (a document with many different names would otherwise
// grow it without end), and none of its stacks (elements open, inputs, a
// start tag's attribute slots) has grown past kMaxDepth entries. A
// thread keeps at most one for parses with namespace processing and one for
// parses without; they are freed when the thread ends.
//
// Thread contract: each thread has its own slot; a context taken is the
// taker's alone until it gives it back (a parse started inside another on
// the same thread gets a fresh one).

struct _xmlParserCtxt;

namespace brenic_internal {

class LibxmlContextCache final {
public:
    static constexpr int kMaxNames = 10000;
    static constexpr int kMaxDepth = 1024;

    LibxmlContextCache() = delete;

    // This thread's kept context for a parse with namespace processing or
    // without, reset, or a new one; null when out of memory.
    static _xmlParserCtxt* take(bool namespaces);
    // Frees the inputs still open in the context (they read through the
    // parse's streams and call back into its state when closed) and the
    // document it built, then keeps the context for the thread's next parse
    // of the same kind when `reusable` and it is still small, or frees it.
    // Called before the parse's state goes.
    static void giveBack(_xmlParserCtxt* context, bool namespaces, bool reusable);
};

}  // namespace brenic_internal
