#pragma once

// ListPosition: where reading a live list (DOM_NodeList, DOM_NamedNodeMap)
// got to last, and the list's length, as of one change stamp of the
// document: what lets item(i) read in order, backwards or from the end at
// constant cost per call.
//
// A list has one position, shared by every handle on it, made the first
// time a handle reads past its first few items or asks a child list's
// length (a list that nobody indexes costs nothing): a child list's and a
// map's belong to their document, which keeps them until it dies; an
// element list's is part of its filter. A handle takes the position for one
// call with tryTake(); a reader on another thread that finds it taken reads
// without it (from the first item), so readers never wait for one another
// and never see a half-written position.
//
// Thread-safety: the fields are read and written only by the thread that
// has taken the position.

#include <atomic>
#include <cstdint>

class NodeImpl;

struct ListPosition {
    // The stamp of the document when the fields below were last right; 0:
    // never.
    std::uint64_t stamp = 0;
    // The item at `index`; null: no position.
    NodeImpl* node = nullptr;
    unsigned int index = 0;
    // The number of items, when `lengthKnown`.
    unsigned int length = 0;
    bool lengthKnown = false;

    bool tryTake() noexcept { return !m_taken.exchange(true, std::memory_order_acquire); }
    void give() noexcept { m_taken.store(false, std::memory_order_release); }

    // Forgets the position and the length, as of `now`.
    void reset(std::uint64_t now) noexcept {
        stamp = now;
        node = nullptr;
        index = 0;
        lengthKnown = false;
    }

private:
    std::atomic<bool> m_taken{false};
};
