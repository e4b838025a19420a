#pragma once

// LocalFileInputSource: an entity read from a file of the local file system.
//
// The path is made absolute (against the current directory, or against a
// given base directory) and that absolute path is the system id, so errors
// name the file exactly and references inside it resolve next to it. The
// file is opened by makeStream(), once per parse; a file that cannot be
// opened makes the parse end in a fatal error naming the path.
//
// Only regular files are read: makeStream() throws std::runtime_error for a
// FIFO, a device, a socket or a directory (checked on the opened file, which
// is opened without blocking), and the parsers report that as a fatal error
// at the place that named the file.
//
// External synchronization required: one thread at a time per object.

#include "platform/brenic/InputSource.hpp"

class BRENIC_EXPORT LocalFileInputSource : public InputSource {
public:
    explicit LocalFileInputSource(const DOMChar* filePath);
    // `filePath` relative to the directory `basePath`; an absolute
    // `filePath` ignores the base.
    LocalFileInputSource(const DOMChar* basePath, const DOMChar* filePath);
    ~LocalFileInputSource() override;

    std::unique_ptr<BinInputStream> makeStream() const override;
};
