#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Resets a statement on every way out so that the next call starts clean and no read stays open.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, std::chrono::milliseconds busyTimeout)
    : path_(path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        close();
        throw StoreError("store: cannot open " + path_ + ": " + reason);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));

        // The journal mode is a result row, and a file system without shared memory keeps the
        // rollback journal, which is just as safe with a full sync.
        sqlite3_stmt* mode = prepare("PRAGMA journal_mode=WAL");
        if (sqlite3_step(mode) != SQLITE_ROW) {
            const std::string reason = sqlite3_errmsg(db_);
            sqlite3_finalize(mode);
            throw StoreError("store: cannot open " + path_ + ": " + reason);
        }
        const auto* chosen = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        const bool wal = sqlite3_stricmp(chosen, "wal") == 0;
        sqlite3_finalize(mode);
        if (!wal) {
            Log::write("store: " + path_ +
                       " cannot use a write-ahead log; using a rollback journal");
        }

        const char* setup =
            "PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS entries ("
            "  key TEXT PRIMARY KEY NOT NULL,"
            "  value TEXT NOT NULL);";
        if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail("cannot open");
        }
        select_ = prepare("SELECT value FROM entries WHERE key = ?1");
        upsert_ = prepare(
            "INSERT INTO entries (key, value) VALUES (?1, ?2) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    } catch (...) {
        close();
        throw;
    }
}

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = nullptr;
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3_stmt* SqliteStore::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        fail("cannot open");
    }
    return statement;
}

void SqliteStore::fail(const std::string& what) const {
    throw StoreError("store: " + what + " " + path_ + ": " + sqlite3_errmsg(db_));
}

bool SqliteStore::has(const std::string& key) const {
    return get(key).has_value();
}

std::optional<std::string> SqliteStore::get(const std::string& key) const {
    StatementUse use(select_);
    if (bindText(select_, 1, key) != SQLITE_OK) {
        fail("cannot read '" + key + "' from");
    }
    const int step = sqlite3_step(select_);
    if (step == SQLITE_DONE) {
        return std::nullopt;
    }
    if (step != SQLITE_ROW) {
        fail("cannot read '" + key + "' from");
    }
    const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select_, 0));
    return text ? std::string(text, size) : std::string();
}

void SqliteStore::set(const std::string& key, const std::string& value) {
    // The game saves the same record many frames in a row; an unchanged value costs one read.
    if (get(key) == value) {
        return;
    }
    StatementUse use(upsert_);
    if (bindText(upsert_, 1, key) != SQLITE_OK || bindText(upsert_, 2, value) != SQLITE_OK ||
        sqlite3_step(upsert_) != SQLITE_DONE) {
        fail("cannot write '" + key + "' to");
    }
}

}  // namespace engine
