#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace engine {

// The whole text of a file, or nothing when it cannot be read or holds more than `maxBytes`;
// `size`, when given, receives the file's size once known, which tells a refusal by size apart.
std::optional<std::string> readFileText(const std::string& path,
                                        uint64_t maxBytes = std::numeric_limits<uint64_t>::max(),
                                        uint64_t* size = nullptr);

}  // namespace engine
