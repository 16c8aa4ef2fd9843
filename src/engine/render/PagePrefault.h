#pragma once

#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Maps in the pages of a block of memory on worker threads, a part each, so that the cost of first
// touching fresh memory (a page fault every 4 KiB, the bulk of filling a new window-sized picture)
// is paid in parallel instead of by the thread that fills it. The contents are left as they are,
// so the block may be written meanwhile; a block freed meanwhile only makes the mapping fail.
// Joined on destruction. Does nothing where the system cannot map in pages without writing.
class PagePrefault {
  public:
    PagePrefault() = default;
    PagePrefault(void* start, size_t bytes, int parts) { mapIn(start, bytes, parts); }
    ~PagePrefault();
    PagePrefault(const PagePrefault&) = delete;
    PagePrefault& operator=(const PagePrefault&) = delete;

    void mapIn(void* start, size_t bytes, int parts);

  private:
    std::mutex start_;  // held while the workers are made
    std::vector<std::thread> workers_;
};

}  // namespace engine
