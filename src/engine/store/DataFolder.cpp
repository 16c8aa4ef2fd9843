/*
 * Chooses the folder for the game's progress from the override, the environment or the user's
 * home, then proves it can be written. prepare() builds on locate(), which only works out a path,
 * and reports a folder it cannot use as a StoreError with the system's reason. storeFile() joins
 * the file name to whatever folder it is given.
 */
#include "engine/store/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> homeFolder() {
    if (auto home = environment("HOME")) {
        return home;
    }
    // A service started without HOME still has an entry in the password database.
    if (const passwd* entry = getpwuid(getuid());
        entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir != '\0') {
        return std::string(entry->pw_dir);
    }
    return std::nullopt;
}

[[noreturn]] void notWritable(const std::string& folder, const std::string& reason) {
    throw StoreError("store: data folder " + folder + " is not writable: " + reason);
}

}  // namespace

std::string DataFolder::locate(const std::optional<std::string>& override) {
    if (override && !override->empty()) {
        return *override;
    }
    if (auto folder = environment(kEnvironmentVariable)) {
        return *folder;
    }
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        // With XDG_DATA_HOME=/data this gives /data/tessaroll; a relative value such as "data"
        // falls through to the home folder.
        return (fs::path(*xdg) / "tessaroll").string();
    }
    if (auto home = homeFolder()) {
        return (fs::path(*home) / ".local" / "share" / "tessaroll").string();
    }
    throw StoreError(std::string("store: no data folder: pass --data-dir or set ") +
                     kEnvironmentVariable);
}

std::string DataFolder::prepare(const std::optional<std::string>& override) {
    const std::string folder = locate(override);
    std::error_code error;
    fs::create_directories(folder, error);
    // The call also returns false for a folder that already exists, so only the error code tells a
    // failure.
    if (error) {
        notWritable(folder, error.message());
    }
    if (!fs::is_directory(folder, error)) {
        // The error stays clear when the path exists but is something else, hence the fallback
        // text.
        notWritable(folder, error ? error.message() : "not a folder");
    }

    // Permission bits do not tell the whole story (read-only mounts, root), so really write.
    const std::string probe =
        (fs::path(folder) / (".write-probe-" + std::to_string(getpid()))).string();
    // The process id in the name keeps two games starting together off each other's probe; O_TRUNC
    // reuses one left behind.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        notWritable(folder, std::strerror(errno));
    }
    close(fd);
    // A folder that lets files be created but not removed is refused too.
    if (unlink(probe.c_str()) != 0) {
        notWritable(folder, std::strerror(errno));
    }
    return folder;
}

std::string DataFolder::storeFile(const std::string& folder) {
    return (fs::path(folder) / "progress.sqlite3").string();
}

}  // namespace engine
