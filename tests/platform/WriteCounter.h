#pragma once
// Counts what SQLite writes to disk and can kill the process just before a
// chosen write: a VFS of SQLite's own kind that wraps the system one and
// passes everything through. Each xWrite, xTruncate and xSync on a store file
// (the database, its -wal journal) is one write point; the -shm index lives
// in shared memory and is rebuilt from the journal after a crash, so it is no
// point of its own.
//
// Used by the kill-point tests in a forked child: install() once (it becomes
// SQLite's default VFS, so every connection opened afterwards goes through
// it), then arm(n) to die by SIGKILL as write point n is about to reach the
// disk, or arm(0) to only count.
#include <sqlite3.h>

#include <csignal>
#include <cstring>

namespace furrow::test {

class WriteCounter {
public:
    static void install() {
        static bool done = false;
        if (done) return;
        done = true;
        real() = sqlite3_vfs_find(nullptr);
        sqlite3_vfs& vfs = ours();
        std::memcpy(&vfs, real(), sizeof vfs);
        vfs.pNext = nullptr;
        vfs.zName = "furrow-write-counter";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
        vfs.xOpen = &open;
        sqlite3_vfs_register(&vfs, /*makeDflt=*/1);
    }
    // 0: count only; n: die just before write point n (counted from this call).
    static void arm(int n) {
        count() = 0;
        killAt() = n;
    }
    static int writes() { return count(); }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the system VFS's file, just after this struct
    };

    static sqlite3_vfs*& real() {
        static sqlite3_vfs* vfs = nullptr;
        return vfs;
    }
    static sqlite3_vfs& ours() {
        static sqlite3_vfs vfs{};
        return vfs;
    }
    static int& count() {
        static int n = 0;
        return n;
    }
    static int& killAt() {
        static int n = 0;
        return n;
    }
    static void point() {
        ++count();
        if (killAt() > 0 && count() == killAt()) raise(SIGKILL);
    }
    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = real()->xOpen(real(), name, f->real, flags, outFlags);
        f->base.pMethods = f->real->pMethods ? &methods(f->real->pMethods) : nullptr;
        return rc;
    }

    // One table of methods for the system VFS's files: every call passes
    // through, the writing ones counted first.
    static const sqlite3_io_methods& methods(const sqlite3_io_methods* system) {
        static const sqlite3_io_methods* seen = nullptr;
        static sqlite3_io_methods table{};
        if (seen == system) return table;
        seen = system;
        table = *system;
        table.xClose = [](sqlite3_file* f) {
            const int rc = inner(f)->pMethods->xClose(inner(f));
            f->pMethods = nullptr;
            return rc;
        };
        table.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return inner(f)->pMethods->xRead(inner(f), b, n, o); };
        table.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            point();
            return inner(f)->pMethods->xWrite(inner(f), b, n, o);
        };
        table.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            point();
            return inner(f)->pMethods->xTruncate(inner(f), size);
        };
        table.xSync = [](sqlite3_file* f, int flags) {
            point();
            return inner(f)->pMethods->xSync(inner(f), flags);
        };
        table.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return inner(f)->pMethods->xFileSize(inner(f), s); };
        table.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
        table.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
        table.xCheckReservedLock = [](sqlite3_file* f, int* r) { return inner(f)->pMethods->xCheckReservedLock(inner(f), r); };
        table.xFileControl = [](sqlite3_file* f, int op, void* a) { return inner(f)->pMethods->xFileControl(inner(f), op, a); };
        table.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
        table.xDeviceCharacteristics = [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); };
        if (system->iVersion >= 2) {
            table.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) { return inner(f)->pMethods->xShmMap(inner(f), p, s, e, m); };
            table.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return inner(f)->pMethods->xShmLock(inner(f), o, n, fl); };
            table.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
            table.xShmUnmap = [](sqlite3_file* f, int d) { return inner(f)->pMethods->xShmUnmap(inner(f), d); };
        }
        if (system->iVersion >= 3) {
            table.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return inner(f)->pMethods->xFetch(inner(f), o, n, p); };
            table.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return inner(f)->pMethods->xUnfetch(inner(f), o, p); };
        }
        return table;
    }
};

}  // namespace furrow::test
