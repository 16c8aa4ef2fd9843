#include "engine/store/StoreSalvage.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/store/StoreError.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Reads rows in one direction until the end or the first page that cannot be read.
void collectRows(sqlite3* db, const char* sql,
                 std::map<sqlite3_int64, std::pair<std::string, std::string>>& rows) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* key = static_cast<const char*>(sqlite3_column_blob(statement, 1));
        const int keySize = sqlite3_column_bytes(statement, 1);
        const auto* value = static_cast<const char*>(sqlite3_column_blob(statement, 2));
        const int valueSize = sqlite3_column_bytes(statement, 2);
        if (key == nullptr || sqlite3_column_type(statement, 2) == SQLITE_NULL) {
            continue;
        }
        rows[sqlite3_column_int64(statement, 0)] = {
            std::string(key, static_cast<size_t>(keySize)),
            value ? std::string(value, static_cast<size_t>(valueSize)) : std::string()};
    }
    sqlite3_finalize(statement);
}

}  // namespace

std::string moveStoreAside(const std::string& path) {
    std::string kept = path + ".damaged-" + utcStamp();
    for (int n = 2; fs::exists(kept); ++n) {
        kept = path + ".damaged-" + utcStamp() + "-" + std::to_string(n);
    }
    std::error_code error;
    fs::rename(path, kept, error);
    if (error) {
        throw StoreError("store: " + path +
                         " is damaged and cannot be moved aside: " + error.message());
    }
    // The log holds commits that belong to the damaged file; the shared memory is rebuilt.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, error)) {
            fs::rename(path + suffix, kept + suffix, error);
        }
    }
    return kept;
}

std::map<std::string, std::string> readableEntries(const std::string& path, const char* vfs) {
    std::map<std::string, std::string> entries;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, vfs) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return entries;
    }
    // From both ends, so that one unreadable page in the middle costs only the rows on it.
    std::map<sqlite3_int64, std::pair<std::string, std::string>> rows;
    collectRows(db, "SELECT rowid, key, value FROM entries NOT INDEXED ORDER BY rowid", rows);
    collectRows(db, "SELECT rowid, key, value FROM entries NOT INDEXED ORDER BY rowid DESC", rows);
    sqlite3_close_v2(db);
    // Rows in rowid order, so a key written twice (through a damaged index) keeps its latest.
    for (auto& [rowid, entry] : rows) {
        entries[entry.first] = std::move(entry.second);
    }
    return entries;
}

}  // namespace engine
