#include "engine/render/PagePrefault.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

PagePrefault::~PagePrefault() {
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void PagePrefault::mapIn(void* start, size_t bytes, int parts) {
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older systems refuse it harmlessly
#endif
    if (start == nullptr || bytes == 0 || parts < 1) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    const std::uintptr_t part =
        ((end - first) / static_cast<std::uintptr_t>(parts) + page - 1) & ~(page - 1);
    // The workers start mapping together, once all are made: making a thread maps its stack,
    // which waits for a mapping-in under way, so each would otherwise wait for the one before.
    std::unique_lock<std::mutex> starting(start_);
    for (std::uintptr_t from = first; from < end; from += part) {
        const std::uintptr_t to = std::min(end, from + part);
        workers_.emplace_back([this, from, to] {
            { std::lock_guard<std::mutex> started(start_); }
            madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        });
    }
#else
    (void)start;
    (void)bytes;
    (void)parts;
#endif
}

}  // namespace engine
