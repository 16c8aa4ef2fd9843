#include "engine/resources/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::optional<std::string> readFileText(const std::string& path, uint64_t maxBytes,
                                        uint64_t* size) {
    // Read without a stream object: a level start reads a dozen files, and opening a stream
    // costs more than reading a small one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The size comes first, so a huge file is refused without loading it.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) {
        return std::nullopt;
    }
    const auto bytes = static_cast<uint64_t>(info.st_size);
    if (size != nullptr) {
        *size = bytes;
    }
    if (bytes > maxBytes) {
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(bytes), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n <= 0) {
            return std::nullopt;
        }
        got += static_cast<size_t>(n);
    }
    return text;
}

}  // namespace engine
