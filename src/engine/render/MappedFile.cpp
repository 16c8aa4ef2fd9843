/*
 * Puts a file's bytes in memory, by mapping it or, where that is not possible, by reading it into
 * a vector. The constructor does all the work and ends with either data and size or an error text.
 */
#include "engine/render/MappedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define TESSAROLL_CAN_MAP 1
#endif

namespace engine {

MappedFile::MappedFile(const std::string& path) {
#ifdef TESSAROLL_CAN_MAP
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        error_ = std::strerror(errno);
    } else if (info.st_size <= 0) {
        error_ = "empty file";
    } else {
        void* at = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            data_ = at;
            size_ = static_cast<size_t>(info.st_size);
            mapped_ = true;
        }
    }
    if (fd >= 0) {
        // The mapping outlives the descriptor, so it can be closed at once.
        close(fd);
    }
    // Only a refused mmap goes on to the plain read; a file that could not be opened or is empty
    // already has its error.
    if (mapped_ || !error_.empty()) {
        return;
    }
#endif
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        error_ = std::strerror(errno);
        return;
    }
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        copy_.insert(copy_.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || copy_.empty()) {
        error_ = failed ? "cannot be read" : "empty file";
        return;
    }
    // Taken after the last insert, since a growing vector moves its bytes.
    data_ = copy_.data();
    size_ = copy_.size();
}

MappedFile::~MappedFile() {
#ifdef TESSAROLL_CAN_MAP
    // Only a mapping needs undoing; a copy is freed with its vector.
    if (mapped_) {
        munmap(const_cast<void*>(data_), size_);
    }
#endif
}

}  // namespace engine
