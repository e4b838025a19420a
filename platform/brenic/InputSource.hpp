#pragma once

// InputSource: where a parser reads one entity from.
//
// It carries the entity's system id (the name errors and relative references
// are resolved against), an optional public id, an optional encoding name
// that overrides the one the bytes declare, and a factory for the byte
// stream. Each parse calls makeStream() once, so a source can be parsed more
// than once when its kind allows it (memory and files; standard input only
// once).
//
// The three ids are held as terminated UTF-16 strings; a getter returns null
// for an id that was never set. Subclasses say where the bytes come from.
//
// Ownership: the source owns its ids; makeStream() gives the caller a new
// stream. External synchronization required: one thread at a time per object.

#include <memory>
#include <string>

#include "platform/brenic/BinInputStream.hpp"
#include "platform/brenic/BrenicDefs.hpp"

class BRENIC_EXPORT InputSource {
public:
    virtual ~InputSource();

    // A new stream positioned at the first byte. Returns null when the bytes
    // cannot be reached (a file that does not exist, for instance); the
    // parser then reports a fatal error naming the system id.
    virtual std::unique_ptr<BinInputStream> makeStream() const = 0;

    const DOMChar* getSystemId() const { return m_hasSystemId ? m_systemId.c_str() : nullptr; }
    const DOMChar* getPublicId() const { return m_hasPublicId ? m_publicId.c_str() : nullptr; }
    // The encoding to read the bytes in, or null to let the bytes say.
    const DOMChar* getEncoding() const { return m_hasEncoding ? m_encoding.c_str() : nullptr; }

    // Each setter copies its terminated argument; null clears the id.
    void setSystemId(const DOMChar* systemId);
    void setPublicId(const DOMChar* publicId);
    void setEncoding(const DOMChar* encoding);

protected:
    InputSource() = default;
    explicit InputSource(const DOMChar* systemId);
    InputSource(const InputSource&) = default;
    InputSource& operator=(const InputSource&) = default;

private:
    std::u16string m_systemId;
    std::u16string m_publicId;
    std::u16string m_encoding;
    bool m_hasSystemId = false;
    bool m_hasPublicId = false;
    bool m_hasEncoding = false;
};
