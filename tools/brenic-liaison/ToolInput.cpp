/*
 * Chooses where an input's bytes come from: a local file, the standard input stream, or a copy of
 * standard input in memory. A file that cannot be read leaves `problem` filled and `source` null,
 * so `problem` has to be looked at before the source is used.
 */
#include "tools/brenic-liaison/ToolInput.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>

#include "platform/brenic/LocalFileInputSource.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/brenic/StdInInputSource.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

namespace {

// Why `path` cannot be read, or "". Only a regular file is opened (and
// closed at once): a FIFO would wait for a writer.
std::string unreadable(const std::string& path, std::uint64_t& size) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::strerror(errno);
    }
    // Asked separately because opening a directory read-only succeeds.
    if (S_ISDIR(status.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    // stat does not tell whether the file may be read; opening it does. `size` is set only after
    // this succeeds.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    ::close(descriptor);
    size = static_cast<std::uint64_t>(status.st_size);
    return std::string();
}

// 0 stands for unknown, as for a pipe or a terminal.
std::uint64_t standardInputSize() {
    struct stat status {};
    return fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)
               ? static_cast<std::uint64_t>(status.st_size)
               : 0;
}

}  // namespace

std::string ToolInput::systemId() const {
    const DOMChar* const id = source ? source->getSystemId() : nullptr;
    return id != nullptr ? OvrinDOMString(id).toUTF8() : std::string();
}

ToolInput ToolInput::open(const std::string& file, bool keepStandardInput) {
    ToolInput input;
    input.name = file;
    if (file != "-") {
        input.problem = unreadable(file, input.size);
        if (input.problem.empty()) {
            const std::u16string path = OvrinDOMString::fromUTF8(file).c_str();
            input.source = std::make_unique<LocalFileInputSource>(path.c_str());
        }
        return input;
    }
    input.fromStdin = true;
    // Here `text` stays empty, so there is nothing to quote from later.
    if (!keepStandardInput) {
        input.source = std::make_unique<StdInInputSource>();
        input.size = standardInputSize();
        return input;
    }
    input.text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    // The id must equal the one ToolDiagnostics gives its excerpts, or check would quote no line
    // of standard input.
    input.source = std::make_unique<MemBufInputSource>(
        reinterpret_cast<const unsigned char*>(input.text.data()), input.text.size(), u"stdin");
    input.size = input.text.size();
    return input;
}
