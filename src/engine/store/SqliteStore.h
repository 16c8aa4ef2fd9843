#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value store kept in one SQLite file; every changing set is one durable commit.
class SqliteStore final : public KeyValueStore {
  public:
    // How long a call waits for another process that holds the file's write lock.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

    // Opens or creates the file; throws StoreError when it cannot be used as a store.
    explicit SqliteStore(const std::string& path,
                         std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool has(const std::string& key) const override;
    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;

    const std::string& path() const { return path_; }

  private:
    void close();
    sqlite3_stmt* prepare(const char* sql);
    [[noreturn]] void fail(const std::string& what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
