#pragma once

#include <map>
#include <string>

namespace engine {

// Moves a damaged store file (with its write-ahead log and shared-memory files) aside, to the same
// name with ".damaged-<UTC time>" behind it, and returns the new name. Throws StoreError when the
// file cannot be moved.
std::string moveStoreAside(const std::string& path);

// Every entry that can still be read from a damaged store file, the latest row of each key; empty
// when nothing can be read. Walks the table itself, not its index, which may be what is damaged.
std::map<std::string, std::string> readableEntries(const std::string& path, const char* vfs);

}  // namespace engine
