/*
 * Puts SqliteStore in front of damaged files, a full disk and a read-only file, and checks what it
 * saves, reports and refuses. Damage is written straight into the file while no store has it open;
 * the other faults come from FailingVfs, which a store uses only when its constructor gets that
 * layer's name. A test therefore seeds its record through the default layer, switches the fault on
 * and then opens the store under test. TearDown switches the faults off again, as they hold for
 * the whole process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/store/FailingVfs.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/TempFolder.h"
#include "support/FileText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::FailingVfs;
using test::TempFolder;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The files beside the store that hold a moved-aside copy of it.
std::vector<std::string> damagedCopies(const TempFolder& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        // A moved store may bring its WAL and shared-memory files along; leaving them out makes
        // one move count as one copy.
        if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            out.push_back(entry.path().string());
        }
    }
    return out;
}

std::string record(int n) {
    // The letter tells records apart: 1 gives 'b', 2 gives 'c' and 99 gives 'v', as 99 % 26 is 21.
    // Numbers 26 apart would give the same text.
    return "<SaveState>" + std::string(3000, static_cast<char>('a' + n % 26)) + "</SaveState>";
}

// Writes garbage over the first page of the table's key index, as a failing disk might.
void damageTheKeyIndex(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND "
                       "tbl_name = 'entries'",
                       -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const int page = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    // Closed before the raw write, so the connection neither holds the file nor caches the old
    // page.
    sqlite3_close(db);
    // Opening with both in and out keeps the existing content, where out alone would empty the
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page 3 starts at byte 8192. The 4096 has to match the
    // store's page size.
    file.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    file << std::string(4096, '\x5A');
}

class SqliteStoreFaults : public testing::Test {
  protected:
    void SetUp() override { FailingVfs::install(); }
    void TearDown() override {
        FailingVfs::setFailing(false);
        FailingVfs::setReadOnly(false);
    }

    TempFolder folder;
    // Built from folder, so it must be declared after it.
    std::string path = folder.file("progress.sqlite3");
    LogCapture log;
};

TEST_F(SqliteStoreFaults, AFileThatIsNoStoreIsMovedAsideAndAFreshStoreTakesItsPlace) {
    const std::string garbage(8192, 'x');
    std::ofstream(path, std::ios::binary) << garbage;
    SqliteStore store(path);
    EXPECT_FALSE(store.has("save"));
    store.set("save", record(1));
    EXPECT_EQ(store.get("save"), record(1));

    const std::vector<std::string> copies = damagedCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_THAT(copies[0], StartsWith(path + ".damaged-20"));
    // The moved file keeps its bytes unchanged.
    EXPECT_EQ(testsupport::fileText(copies[0]), garbage);
    ASSERT_EQ(store.openNotes().size(), 1u);
    EXPECT_EQ(store.openNotes()[0], "The progress file was damaged, so the game keeps it as " +
                                        copies[0] + " and starts afresh.");
    EXPECT_EQ(store.writeProblem(), std::nullopt);
    EXPECT_EQ(log.count("failed its check"), 1);
}

TEST_F(SqliteStoreFaults, ADamagedIndexIsFoundAndEveryEntryCarriedIntoAFreshStore) {
    {
        // The inner scope closes the store, so the damage reaches a file that nothing has open.
        SqliteStore store(path);
        for (int i = 0; i < 20; ++i) {
            store.set("key" + std::to_string(i), record(i));
        }
        store.set("save", record(99));
    }
    damageTheKeyIndex(path);
    SqliteStore store(path);
    // The rows live in the table's own pages, so they can still be read when the key index is
    // wrecked.
    EXPECT_EQ(store.get("save"), record(99));
    EXPECT_EQ(store.get("key7"), record(7));
    EXPECT_EQ(damagedCopies(folder).size(), 1u);
    ASSERT_EQ(store.openNotes().size(), 1u);
    // The note differs from the one for a file with nothing to recover, which says that the game
    // starts afresh.
    EXPECT_THAT(store.openNotes()[0], HasSubstr("goes on with everything it could read."));
    // The fresh store is sound: a second open finds nothing to mend.
    store.set("save", record(100));
    SqliteStore again(path);
    EXPECT_TRUE(again.openNotes().empty());
    EXPECT_EQ(again.get("save"), record(100));
    EXPECT_EQ(damagedCopies(folder).size(), 1u);
}

TEST_F(SqliteStoreFaults, AFullDiskIsFoundAtOpenAndAFailedWriteKeepsWhatWasStored) {
    SqliteStore(path).set("save", record(1));
    // Switched on before the constructor runs, so the problem must show at open, without an
    // exception, while reading still works.
    FailingVfs::setFailing(true);
    SqliteStore store(path, SqliteStore::kDefaultBusyTimeout, FailingVfs::kName);
    EXPECT_THAT(store.writeProblem().value_or("none"), HasSubstr("full"));
    EXPECT_EQ(store.get("save"), record(1));
    EXPECT_THROW(store.set("save", record(2)), StoreError);
    EXPECT_EQ(store.get("save"), record(1));

    // Room again: the next write goes through and the problem is gone.
    FailingVfs::setFailing(false);
    store.set("save", record(2));
    EXPECT_EQ(store.writeProblem(), std::nullopt);
    // Read back through a separate connection on the default layer, which shows that the record
    // was committed to the file.
    EXPECT_EQ(SqliteStore(path).get("save"), record(2));
}

// Opening checks that a record can be written without waiting for the disk, but a save still does.
TEST_F(SqliteStoreFaults, OpeningFlushesNothingToTheDiskAndASaveIsFlushed) {
    SqliteStore(path).set("save", record(1));
    const int before = FailingVfs::syncs();
    SqliteStore store(path, SqliteStore::kDefaultBusyTimeout, FailingVfs::kName);
    EXPECT_EQ(store.writeProblem(), std::nullopt);
    EXPECT_EQ(FailingVfs::syncs(), before);
    store.set("save", record(2));
    // Only an increase is asked for, since the number of flushes per commit is SQLite's affair.
    EXPECT_GT(FailingVfs::syncs(), before);
    EXPECT_EQ(SqliteStore(path).get("save"), record(2));
}

TEST_F(SqliteStoreFaults, AReadOnlyFileOpensForReadingAndSaysWhyItCannotBeWritten) {
    SqliteStore(path).set("save", record(1));
    // Has to come before the open, the only time the layer looks at it. Unlike permission bits, it
    // also works when the tests run as root.
    FailingVfs::setReadOnly(true);
    SqliteStore store(path, SqliteStore::kDefaultBusyTimeout, FailingVfs::kName);
    EXPECT_EQ(store.writeProblem(), "the file " + path + " is read-only");
    EXPECT_EQ(store.get("save"), record(1));
    EXPECT_THROW(store.set("save", record(2)), StoreError);
    EXPECT_EQ(store.get("save"), record(1));
}

}  // namespace
}  // namespace engine
