/*
 * Wraps SQLite's default VFS in a second, named one that forwards its calls and steps in at three
 * points: writes can be refused, main database files can be forced open read-only, and syncs are
 * counted. The switches and the counter are shared by the whole process, so they act on every
 * connection opened through the layer. install must run before a connection asks for the layer by
 * name. After that, xOpen builds each wrapped file and kMethods routes SQLite's later calls to the
 * real file behind it.
 */
#include "engine/store/FailingVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace engine::test {

namespace {

// Read at each write, so switching it also affects files that are already open.
std::atomic<bool> failing{false};
// Read only in xOpen, so switching it leaves open files as they are.
std::atomic<bool> readOnly{false};
std::atomic<int> syncCount{0};
// Null until install has run, which is also how install knows that it has.
sqlite3_vfs* real = nullptr;
// SQLite keeps a pointer to this object once it is registered, so it needs static lifetime.
sqlite3_vfs layer;

// The real file's state follows the wrapper in the same allocation.
struct File {
    // Has to stay the first member, because SQLite's sqlite3_file pointer is cast straight to
    // File.
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* wrap(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* inner(sqlite3_file* f) {
    return wrap(f)->inner();
}

int xClose(sqlite3_file* f) {
    return inner(f)->pMethods->xClose(inner(f));
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return inner(f)->pMethods->xRead(inner(f), p, n, o);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    // The refusal comes before the real file is touched, so its bytes stay as they were. Journal
    // and WAL files opened through the layer are refused too.
    return failing ? SQLITE_FULL : inner(f)->pMethods->xWrite(inner(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    // Counted before forwarding, so a sync that then fails counts as well.
    ++syncCount;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int l) {
    return inner(f)->pMethods->xLock(inner(f), l);
}
int xUnlock(sqlite3_file* f, int l) {
    return inner(f)->pMethods->xUnlock(inner(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
// WAL mode needs the four shared-memory methods, which version 2 of the method table brings in.
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}

// Memory-mapped reads would bypass the layer's writes, so the layer offers none.
const sqlite3_io_methods kMethods = {2,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     nullptr,
                                     nullptr};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = wrap(f);
    // SQLite calls xClose only when pMethods is set, so a failed open must leave it null.
    file->base.pMethods = nullptr;
    if (readOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
        // Read-write and create must go when read-only is added, as the access modes exclude each
        // other. The real open then reports read-only through outFlags, which is how SQLite learns
        // of it.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    if (rc == SQLITE_OK) {
        file->base.pMethods = &kMethods;
    }
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // The real VFS gets itself as the first argument, not the layer, because its methods may look
    // up their own data there.
    return real->xDelete(real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return real->xFullPathname(real, name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return real->xRandomness(real, n, out);
}
int xSleep(sqlite3_vfs*, int micro) {
    return real->xSleep(real, micro);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return real->xCurrentTime(real, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return real->xGetLastError ? real->xGetLastError(real, n, out) : 0;
}

}  // namespace

void FailingVfs::install() {
    if (real != nullptr) {
        return;
    }
    real = sqlite3_vfs_find(nullptr);
    std::memset(&layer, 0, sizeof layer);
    // Version 1 keeps SQLite from looking for the methods that later versions add, which stay null
    // here.
    layer.iVersion = 1;
    // SQLite allocates this many bytes per file: the wrapper and, right behind it, the real file's
    // state. With an 8-byte wrapper and a real size of 120 it asks for 128.
    layer.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    layer.mxPathname = real->mxPathname;
    layer.zName = kName;
    layer.xOpen = xOpen;
    layer.xDelete = xDelete;
    layer.xAccess = xAccess;
    layer.xFullPathname = xFullPathname;
    layer.xRandomness = xRandomness;
    layer.xSleep = xSleep;
    layer.xCurrentTime = xCurrentTime;
    layer.xGetLastError = xGetLastError;
    // The 0 keeps the former default in place, so only connections that name the layer go through
    // it.
    sqlite3_vfs_register(&layer, 0);
}

void FailingVfs::setFailing(bool on) {
    failing = on;
}

void FailingVfs::setReadOnly(bool on) {
    readOnly = on;
}

// A running total that is not reset, so callers compare the values before and after a step.
int FailingVfs::syncs() {
    return syncCount;
}

}  // namespace engine::test
