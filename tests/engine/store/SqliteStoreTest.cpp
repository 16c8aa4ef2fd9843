/*
 * Checks what SqliteStore promises within one process: exact texts, values that last across
 * reopening, separate keys, errors that name the file, and behaviour while another connection
 * holds the write lock. The test of holds runs the same steps on MemoryStore through the shared
 * interface, so the two stores cannot drift apart there. The lock tests use a plain SQLite
 * connection as the rival and a store with a short wait, so a blocked write fails quickly.
 */
#include "engine/store/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>

#include "engine/store/MemoryStore.h"
#include "engine/store/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;
using ::testing::HasSubstr;

// A second, plain SQLite connection to the same file.
class Connection {
  public:
    explicit Connection(const std::string& path) {
        // A constructor cannot use ASSERT_EQ, which returns from the function, so a failed open is
        // only recorded.
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    }
    // Closing also rolls back an open transaction, which is how a test releases the write lock.
    ~Connection() { sqlite3_close(db_); }
    // A copy would close the same handle twice.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }

  private:
    sqlite3* db_ = nullptr;
};

struct ValueCase {
    const char* name;
    std::string value;
};

// Both stores tell whether a key holds a text exactly, an empty text and a missing key apart.
TEST(KeyValueStores, TellWhetherAKeyHoldsATextExactly) {
    TempFolder folder;
    SqliteStore sqlite(folder.file("progress.sqlite3"));
    MemoryStore memory;
    for (KeyValueStore* store :
         {static_cast<KeyValueStore*>(&sqlite), static_cast<KeyValueStore*>(&memory)}) {
        EXPECT_FALSE(store->holds("record", ""));
        store->set("record", "");
        EXPECT_TRUE(store->holds("record", ""));
        store->set("record", "<SaveState>1</SaveState>");
        EXPECT_TRUE(store->holds("record", "<SaveState>1</SaveState>"));
        EXPECT_FALSE(store->holds("record", "<SaveState>2</SaveState>"));
        // One trailing space is enough to make the text a different one.
        EXPECT_FALSE(store->holds("record", "<SaveState>1</SaveState> "));
        EXPECT_FALSE(store->holds("other", "<SaveState>1</SaveState>"));
    }
}

class SqliteStoreValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SqliteStoreValues, RoundTripsAndPersistsAcrossReopening) {
    TempFolder folder;
    const std::string path = folder.file("progress.sqlite3");
    const std::string& value = GetParam().value;
    {
        SqliteStore store(path);
        EXPECT_FALSE(store.has("record"));
        EXPECT_EQ(store.get("record"), std::nullopt);
        // Storing another text first makes the next set replace an existing row, so overwriting is
        // covered along with reading back.
        store.set("record", "placeholder");
        store.set("record", value);
        EXPECT_TRUE(store.has("record"));
        EXPECT_EQ(store.get("record"), value);
    }
    // The first store has been closed by now, so the value can only come from the file.
    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.has("record"));
    EXPECT_EQ(reopened.get("record"), value);
}

std::string largeXml() {
    std::string xml = "<progress>";
    // Stops once the text has reached 20480 bytes, more than one database page holds. Each call
    // builds the same text, which the lock tests rely on.
    for (int i = 0; xml.size() < 20 * 1024; ++i) {
        xml += "<level name=\"Level " + std::to_string(i) + "\" stars=\"3\" score=\"12345\"/>\n";
    }
    return xml + "</progress>";
}

// The quoted case would break or alter a statement that had the value pasted into its SQL.
INSTANTIATE_TEST_SUITE_P(
    Values, SqliteStoreValues,
    ::testing::Values(ValueCase{"Empty", ""},
                      ValueCase{"Quotes", R"(it's "quoted"'); DROP TABLE entries; --)"},
                      ValueCase{"Unicode", "Niveau réussi ✓ 日本語 🎾 \t\r\n end"},
                      ValueCase{"Large", largeXml()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, KeysAreIndependent) {
    TempFolder folder;
    SqliteStore store(folder.file("s.sqlite3"));
    store.set("a", "1");
    store.set("b", "2");
    store.set("a", "3");
    EXPECT_EQ(store.get("a"), "3");
    EXPECT_EQ(store.get("b"), "2");
    // Keys are case-sensitive: "a" is stored, "A" is not.
    EXPECT_FALSE(store.has("A"));
}

TEST(SqliteStore, OpenErrorsNameTheFile) {
    TempFolder folder;
    // The parent folders do not exist, and the store is expected to fail rather than create them.
    const std::string path = folder.file("missing/folder/s.sqlite3");
    try {
        SqliteStore store(path);
        ADD_FAILURE() << "opened";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("store: cannot open " + path + ": "));
    }
}

// Another connection holds the file's write lock, which a store with a short wait cannot get.
class SqliteStoreLocked : public ::testing::Test {
  protected:
    SqliteStoreLocked() {
        // Both values must be stored before the lock is taken, as this store could not write them
        // afterwards.
        store.set("record", largeXml());
        store.set("empty", "");
        holder = std::make_unique<Connection>(path);
        // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
        // write.
        holder->exec("BEGIN IMMEDIATE");
    }

    TempFolder folder;
    std::string path = folder.file("s.sqlite3");
    // A blocked write gives up after about 20 ms.
    SqliteStore store{path, std::chrono::milliseconds(20)};
    std::unique_ptr<Connection> holder;
};

// SQLite skips rewriting identical bytes by itself, so only the write lock shows a needless write.
TEST_F(SqliteStoreLocked, StoringTheHeldValueAgainStartsNoWrite) {
    EXPECT_NO_THROW(store.set("record", largeXml()));
    // An empty text counts as a held value, so storing it again must not look like a new key.
    EXPECT_NO_THROW(store.set("empty", ""));
}

TEST_F(SqliteStoreLocked, WriteThatCannotGetTheLockThrowsAndKeepsTheOldValue) {
    try {
        store.set("record", "new");
        ADD_FAILURE() << "wrote while another connection held the lock";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("store: cannot write 'record' to " + path + ": "));
    }
    // The rival's lock stops writers but not readers, so the old value can be checked while it is
    // held.
    EXPECT_EQ(store.get("record"), largeXml());

    // Destroying the connection ends its transaction, and the same write then goes through.
    holder.reset();
    store.set("record", "new");
    EXPECT_EQ(store.get("record"), "new");
}

}  // namespace
}  // namespace engine
