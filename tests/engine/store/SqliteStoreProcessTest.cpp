/*
 * Runs SqliteStore in several processes on one file: a writer killed in mid-work, a parent and
 * child that read each other's records, and writers that compete for the lock. spawn forks a child
 * and turns its result into an exit code, which exitCode or waitpid collects in the parent. Each
 * child opens its own store after the fork, because an SQLite connection must not be carried into
 * another process. Values name their round and key, so a reader can work out exactly what should
 * be there.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/store/SqliteStore.h"
#include "engine/store/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;

constexpr int kKeys = 10;

std::string key(int index) {
    return "k" + std::to_string(index);
}

// Large enough to span several pages, so a torn write would show as a mixed value.
std::string roundValue(int round, int index) {
    // Round 3 of key 2 gives "round-3:k2:", then 6000 times 'f' and ":end". Neighbouring rounds
    // and keys get different letters.
    return "round-" + std::to_string(round) + ":" + key(index) + ":" +
           std::string(6000, static_cast<char>('a' + (round + index) % 26)) + ":end";
}

// The round a value was written in, or -1 when it is not exactly what that round wrote.
int roundOf(const std::optional<std::string>& value, int index) {
    if (!value || value->rfind("round-", 0) != 0) {
        return -1;
    }
    // Skips the six characters of "round-"; atoi stops at the colon. The number is not trusted by
    // itself, as the whole text is then rebuilt and compared.
    const int round = std::atoi(value->c_str() + 6);
    return *value == roundValue(round, index) ? round : -1;
}

// Runs body in a child process; the child's exit code is 0 when body returns true.
pid_t spawn(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        bool ok = false;
        // An exception must not leave the child's branch, or the child would go on running the
        // parent's test.
        try {
            ok = body();
        } catch (...) {
        }
        // _exit skips the destructors of the objects copied by fork, so the child does not remove
        // the parent's TempFolder.
        _exit(ok ? 0 : 1);
    }
    return pid;
}

int exitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which no caller takes for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::string result = "no result";
    // A sound file gives the single row "ok"; otherwise the first row names a problem.
    if (sqlite3_step(statement) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

TEST(SqliteStoreProcesses, KilledWriterLeavesEveryValueWholeAndInOrder) {
    // Different delays let the kill land at different points of the writer's work.
    for (const int delayMs : {0, 1, 3, 7, 15}) {
        SCOPED_TRACE("kill delay " + std::to_string(delayMs) + " ms");
        TempFolder folder;
        const std::string path = folder.file("progress.sqlite3");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);

        const pid_t writer = spawn([&] {
            close(ready[0]);
            SqliteStore store(path);
            for (int round = 0;; ++round) {
                for (int i = 0; i < kKeys; ++i) {
                    store.set(key(i), roundValue(round, i));
                }
                // The byte goes out after the first full round, so each key holds a value before
                // the parent may kill the writer.
                if (round == 0) {
                    const char byte = 1;
                    if (write(ready[1], &byte, 1) != 1) {
                        return false;
                    }
                    close(ready[1]);
                }
            }
        });
        // The parent must drop its copy of the write end; otherwise read would block forever if
        // the writer died before sending its byte.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // SIGKILL cannot be caught, so the store gets no chance to finish or clean up.
        kill(writer, SIGKILL);
        int status = 0;
        // Reaped before the assertions, so a failing one leaves no child behind.
        waitpid(writer, &status, 0);
        ASSERT_TRUE(started) << "the writer failed before its first round";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        SqliteStore store(path);
        int rounds[kKeys];
        for (int i = 0; i < kKeys; ++i) {
            rounds[i] = roundOf(store.get(key(i)), i);
            ASSERT_GE(rounds[i], 0) << key(i) << " holds a torn or foreign value";
        }
        // Keys are written in order, so a later key is never newer than an earlier one.
        for (int i = 1; i < kKeys; ++i) {
            EXPECT_LE(rounds[i], rounds[i - 1]) << key(i);
        }
        // A kill after k3 of round 5 leaves k0 to k3 at 5 and k4 to k9 at 4, so the ends differ by
        // 1. More would mean that a committed write was lost.
        EXPECT_LE(rounds[0] - rounds[kKeys - 1], 1);
        EXPECT_EQ(integrityCheck(path), "ok");
    }
}

TEST(SqliteStoreProcesses, EachProcessSeesTheOthersCommits) {
    TempFolder folder;
    const std::string path = folder.file("progress.sqlite3");
    SqliteStore store(path);
    store.set("record", "from parent");

    const pid_t child = spawn([&] {
        SqliteStore other(path);
        if (other.get("record") != "from parent") {
            return false;
        }
        other.set("record", "from child");
        return true;
    });
    // Waiting here makes sure the child's commit is done before the parent reads.
    ASSERT_EQ(exitCode(child), 0);
    // The parent's store was open all along, so it must read the file and not an older value.
    EXPECT_EQ(store.get("record"), "from child");
}

TEST(SqliteStoreProcesses, ConcurrentWritersWaitForEachOtherInsteadOfFailing) {
    TempFolder folder;
    const std::string path = folder.file("progress.sqlite3");
    // The temporary store creates the file and closes before the first fork.
    SqliteStore(path).set("seed", "");

    constexpr int kWriters = 3;
    constexpr int kWrites = 100;
    pid_t writers[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        writers[w] = spawn([&, w] {
            SqliteStore store(path);
            for (int n = 0; n < kWrites; ++n) {
                store.set("writer" + std::to_string(w), std::to_string(n));
                // Reads are mixed with the writes, so they too must succeed while other processes
                // hold the lock.
                if (store.get("seed") != "") {
                    return false;
                }
            }
            return true;
        });
    }
    for (int w = 0; w < kWriters; ++w) {
        // A set that throws ends its child with code 1, so 0 means that all 100 writes got their
        // turn.
        EXPECT_EQ(exitCode(writers[w]), 0) << "writer " << w;
    }
    SqliteStore store(path);
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(store.get("writer" + std::to_string(w)), std::to_string(kWrites - 1));
    }
}

}  // namespace
}  // namespace engine
