#include "platform/brenic/LocalFileInputSource.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/brenic/internal/TextCodec.hpp"

namespace {

// Reads a file through stdio, in the pieces the parser asks for.
class FileStream final : public BinInputStream {
public:
    explicit FileStream(std::FILE* file) : m_file(file) {}
    ~FileStream() override { std::fclose(m_file); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t readBytes(unsigned char* buffer, std::size_t capacity) override {
        const std::size_t count = std::fread(buffer, 1, capacity, m_file);
        if (count == 0 && std::ferror(m_file)) {
            throw std::runtime_error(std::string("read error: ") + std::strerror(errno));
        }
        return count;
    }

private:
    std::FILE* m_file;
};

std::string currentDirectory() {
    std::string buffer(256, '\0');
    while (getcwd(&buffer[0], buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

std::string joinPath(const std::string& base, const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    std::string directory = base;
    if (directory.empty() || directory[0] != '/') {
        const std::string cwd = currentDirectory();
        directory = directory.empty() ? cwd : cwd + "/" + directory;
    }
    if (!directory.empty() && directory.back() != '/') {
        directory.push_back('/');
    }
    return directory + path;
}

}  // namespace

LocalFileInputSource::LocalFileInputSource(const DOMChar* filePath)
    : LocalFileInputSource(nullptr, filePath) {}

LocalFileInputSource::LocalFileInputSource(const DOMChar* basePath, const DOMChar* filePath) {
    const std::string absolute =
        joinPath(brenic_internal::toUtf8(basePath), brenic_internal::toUtf8(filePath));
    setSystemId(brenic_internal::toUtf16(absolute.data(), absolute.size()).c_str());
}

LocalFileInputSource::~LocalFileInputSource() = default;

std::unique_ptr<BinInputStream> LocalFileInputSource::makeStream() const {
    const std::string path = brenic_internal::toUtf8(getSystemId());
    // Opened without blocking, so that a FIFO with no writer cannot hold the
    // open for ever, and checked on the open descriptor, so that nothing can
    // swap the file between the check and the read. (O_NONBLOCK has no effect
    // on the reads of a regular file.)
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw std::runtime_error("'" + path + "' is not a regular file");
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileStream>(file);
}
