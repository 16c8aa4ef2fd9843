#pragma once

#include <optional>
#include <string>

#include "engine/store/StoreError.h"

namespace engine {

// The folder the game keeps its progress in, found once at start so that a bad folder is reported
// before play begins rather than when the first save fails.
class DataFolder final {
  public:
    static constexpr const char* kEnvironmentVariable = "TESSAROLL_DATA_DIR";

    // The first of: the command-line override, TESSAROLL_DATA_DIR, $XDG_DATA_HOME/tessaroll,
    // $HOME/.local/share/tessaroll. Empty values count as unset. Touches no file.
    static std::string locate(const std::optional<std::string>& override);

    // Locates the folder, creates it with its parents and proves it writable; throws StoreError.
    static std::string prepare(const std::optional<std::string>& override);

    // The store file inside a data folder.
    static std::string storeFile(const std::string& folder);
};

}  // namespace engine
