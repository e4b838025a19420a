#pragma once

// A small object type for the arena tests: it records its constructions and
// destructions (by id, in order) in a journal it is given, and its
// constructor throws when told to.

#include <stdexcept>
#include <vector>

struct ProbeJournal {
    std::vector<int> constructed;
    std::vector<int> destroyed;
};

struct ProbeFailure : std::runtime_error {
    ProbeFailure() : std::runtime_error("probe told to fail") {}
};

class Probe {
public:
    Probe(ProbeJournal& journal, int id, bool fail = false) : m_journal(journal), m_id(id) {
        if (fail) {
            throw ProbeFailure();
        }
        m_journal.constructed.push_back(id);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { m_journal.destroyed.push_back(m_id); }

    int id() const { return m_id; }

private:
    ProbeJournal& m_journal;
    int m_id;
    // Some bulk, so that neighbouring places are visibly apart.
    char m_payload[40] = {};
};

// The ids 0 .. count-1, in order.
inline std::vector<int> probeIds(int count) {
    std::vector<int> ids;
    for (int id = 0; id < count; ++id) {
        ids.push_back(id);
    }
    return ids;
}
