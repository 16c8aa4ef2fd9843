#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/store/StoreSalvage.h"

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

// About the size of the game's saved record, so that the open-time check needs the room a save
// does.
constexpr size_t kWriteProbeBytes = 64 * 1024;

sqlite3_stmt* prepareOrNull(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

// The path as the path part of a file URI: the characters that end or escape it are encoded.
std::string uriPath(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            out += '%';
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// SQLite's message, with the system's reason behind it when there is one ("disk I/O error: No
// space left on device").
std::string describe(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    if (const int error = sqlite3_system_errno(db); error != 0) {
        text += std::string(": ") + std::strerror(error);
    }
    return text;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, std::chrono::milliseconds busyTimeout,
                         const char* vfs)
    : path_(path), busyTimeout_(busyTimeout), vfs_(vfs ? vfs : "") {
    try {
        std::optional<std::string> damage;
        try {
            damage = open(false);
        } catch (const StoreError&) {
            // A full disk can refuse even the shared memory a writer needs; reading still works.
            const std::string reason = lastError_;
            close();
            damage = open(true);
            readOnlyReason_ = reason;
        }
        if (damage) {
            recover(*damage);  // sets up the fresh file to carry the entries into it
        } else {
            setUp();
        }
        checkWrites();
    } catch (...) {
        close();
        throw;
    }
}

std::optional<std::string> SqliteStore::open(bool readOnly) {
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                SQLITE_OPEN_NOMUTEX;
    std::string name = path_;
    // Reading a write-ahead-log file needs shared memory, which a full disk refuses; with no log
    // beside it, every commit is in the file itself, which can then be read as it stands.
    if (readOnly) {
        std::error_code noLog;
        const auto logSize = std::filesystem::file_size(path_ + "-wal", noLog);
        if (noLog || logSize == 0) {
            name = "file:" + uriPath(path_) + "?immutable=1";
            flags |= SQLITE_OPEN_URI;
        }
    }
    if (sqlite3_open_v2(name.c_str(), &db_, flags, vfs_.empty() ? nullptr : vfs_.c_str()) !=
        SQLITE_OK) {
        lastError_ = db_ ? describe(db_) : "out of memory";
        close();
        throw StoreError("store: cannot open " + path_ + ": " + lastError_);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));

    // A damaged page can make entries look absent, so the file is checked before it is trusted.
    sqlite3_stmt* check = prepareOrNull(db_, "PRAGMA quick_check");
    if (check == nullptr) {
        return damageOrFail();
    }
    std::string verdict;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict += verdict.empty() ? "" : "; ";
        verdict += line ? line : "";
    }
    sqlite3_finalize(check);
    if (step != SQLITE_DONE) {
        return damageOrFail();
    }
    if (verdict != "ok") {
        return verdict;
    }
    return std::nullopt;
}

// A file that is not a database or whose pages do not hold together is damage to mend; any other
// failure (no permission, locked, out of memory, a full disk) is reported as it is.
std::optional<std::string> SqliteStore::damageOrFail() {
    const int code = sqlite3_errcode(db_) & 0xFF;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        return std::string(sqlite3_errmsg(db_));
    }
    lastError_ = describe(db_);
    throw StoreError("store: cannot open " + path_ + ": " + lastError_);
}

void SqliteStore::recover(const std::string& reason) {
    close();
    const std::string kept = moveStoreAside(path_);
    std::map<std::string, std::string> entries =
        readableEntries(kept, vfs_.empty() ? nullptr : vfs_.c_str());
    entries.erase(kWriteProbeKey);
    if (open(false)) {
        throw StoreError("store: cannot open " + path_ + ": a fresh file fails its check");
    }
    setUp();
    for (const auto& [key, value] : entries) {
        try {
            set(key, value);
        } catch (const StoreError& e) {
            // The moved file still holds them; the game goes on and says writes fail.
            Log::warn(e.what());
            break;
        }
    }
    Log::warn("store: " + path_ + " failed its check (" + reason + "); moved it to " + kept +
              " and carried " + std::to_string(entries.size()) + " readable entries into a " +
              "fresh store");
    openNotes_.push_back(
        "The progress file was damaged, so the game keeps it as " + kept +
        (entries.empty() ? " and starts afresh." : " and goes on with everything it could read."));
}

void SqliteStore::setUp() {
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
        Log::warn("store: " + path_ + " cannot use a write-ahead log; using a rollback journal");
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
}

void SqliteStore::checkWrites() {
    if (readOnlyReason_) {
        writeProblem_ = *readOnlyReason_;
        Log::warn("store: " + path_ + " can be read but not written: " + *readOnlyReason_);
        return;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        writeProblem_ = "the file " + path_ + " is read-only";
        Log::warn("store: " + path_ + " can be read but not written: it is read-only");
        return;
    }
    // An empty file can be created on a full disk; a commit the size of a saved record cannot.
    // The probe's commits are written but not flushed to the disk: a full disk refuses the write
    // itself, and the two flushes would hold up every start of the game on a busy disk.
    const std::string probe(kWriteProbeBytes, 'p');
    sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    try {
        set(kWriteProbeKey, probe);
        sqlite3_stmt* remove = prepare("DELETE FROM entries WHERE key = ?1");
        const int step =
            bindText(remove, 1, kWriteProbeKey) == SQLITE_OK ? sqlite3_step(remove) : SQLITE_ERROR;
        sqlite3_finalize(remove);
        if (step != SQLITE_DONE) {
            fail("cannot write to");
        }
    } catch (const StoreError& e) {
        writeProblem_ = sqlite3_errmsg(db_);
        Log::warn(std::string(e.what()) + " (found at open; the game goes on without saving)");
    }
    if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("cannot open");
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

void SqliteStore::reopenForWriting() {
    close();
    try {
        open(false);
        setUp();
        readOnlyReason_.reset();
    } catch (const StoreError&) {
        readOnlyReason_ = lastError_;
        close();
        open(true);
        setUp();
    }
}

void SqliteStore::set(const std::string& key, const std::string& value) {
    // The game saves the same record many frames in a row; an unchanged value costs one read.
    if (get(key) == value) {
        return;
    }
    if (readOnlyReason_) {
        reopenForWriting();
        if (readOnlyReason_) {
            writeProblem_ = readOnlyReason_;
            throw StoreError("store: cannot write '" + key + "' to " + path_ + ": " +
                             *readOnlyReason_);
        }
    }
    StatementUse use(upsert_);
    if (bindText(upsert_, 1, key) != SQLITE_OK || bindText(upsert_, 2, value) != SQLITE_OK ||
        sqlite3_step(upsert_) != SQLITE_DONE) {
        writeProblem_ = sqlite3_errmsg(db_);
        fail("cannot write '" + key + "' to");
    }
    writeProblem_.reset();
}

}  // namespace engine
