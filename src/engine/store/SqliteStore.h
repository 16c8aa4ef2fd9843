#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value store kept in one SQLite file; every changing set is one durable commit.
//
// At open the file checks itself: a damaged file, or one that is not a store at all, is moved aside
// under a name with the time in it, and whatever entries can still be read are carried into a
// fresh store in its place. A store that opens but cannot be written (read-only, disk full) still
// opens, for reading, and says why in writeProblem().
class SqliteStore final : public KeyValueStore {
  public:
    // How long a call waits for another process that holds the file's write lock.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};
    // The entry the open-time write check stores and removes again.
    static constexpr const char* kWriteProbeKey = ".write-probe";

    // Opens or creates the file; throws StoreError when it cannot be used as a store at all.
    // vfs names an SQLite file layer other than the default (tests use one that fails writes).
    explicit SqliteStore(const std::string& path,
                         std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout,
                         const char* vfs = nullptr);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool has(const std::string& key) const override;
    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    std::optional<std::string> writeProblem() const override { return writeProblem_; }
    std::vector<std::string> openNotes() const override { return openNotes_; }

    const std::string& path() const { return path_; }

  private:
    // The reason the file failed its check, or nothing when it is sound.
    std::optional<std::string> open(bool readOnly);
    std::optional<std::string> damageOrFail();
    void reopenForWriting();
    void setUp();
    void checkWrites();
    void recover(const std::string& reason);
    void close();
    sqlite3_stmt* prepare(const char* sql);
    [[noreturn]] void fail(const std::string& what) const;

    std::string path_;
    std::chrono::milliseconds busyTimeout_;
    std::string vfs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::optional<std::string> writeProblem_;
    // Why the file is open for reading only, when it could not be opened for writing.
    std::optional<std::string> readOnlyReason_;
    std::string lastError_;
    std::vector<std::string> openNotes_;
};

}  // namespace engine
