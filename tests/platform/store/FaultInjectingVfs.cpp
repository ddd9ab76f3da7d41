/*
 * Puts itself between SQLite and both the file system and the allocator, so that tests can make
 * chosen calls fail. The constructor registers a copy of the default VFS whose opened files are
 * wrappers; each wrapper passes its calls to the real file behind it. Writes, syncs and
 * allocations first go through Hit, which counts them and decides whether this one fails, and
 * writes can also be held to a quota. SQLite's callbacks find the object through one global
 * pointer, so a single instance may exist at a time. It must be created before any connection is
 * opened and outlive them all, because it shuts SQLite down at both ends.
 */
#include "platform/store/FaultInjectingVfs.h"

#include <sqlite3.h>

#include <algorithm>

namespace gemfall::test {

namespace {

// The callbacks use this without a check, so it must be set for as long as SQLite can call them.
FaultInjectingVfs* active = nullptr;
sqlite3_vfs* realVfs = nullptr;
// SQLite keeps pointers to this and to the method table below, so both are static and not members
// of an object.
sqlite3_vfs faultyVfs;
sqlite3_io_methods faultyMethods;
// Kept for two uses: the wrappers allocate through it, and the destructor gives it back to SQLite.
sqlite3_mem_methods realMemory;
sqlite3_mem_methods faultyMemory;

}  // namespace

// Our file, with the real file's own state right behind it.
struct FaultInjectingVfs::File {
    // Must stay the first member: SQLite knows the file by the address of its sqlite3_file, and
    // the callbacks cast that address back to File.
    sqlite3_file base;
    sqlite3_file* real;
};

struct FaultInjectingVfs::Callbacks {
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // SQLite supplies the memory for both files in one piece, sized by szOsFile in the
    // constructor. The wrapper takes the front and the real file starts right behind it.
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* own = reinterpret_cast<File*>(file);
        // Null until the open succeeds: SQLite calls xClose even after a failed open if the
        // methods are set, and this file would not be in files_ yet.
        own->base.pMethods = nullptr;
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        const int result = realVfs->xOpen(realVfs, name, own->real, flags, outFlags);
        if (result != SQLITE_OK) {
            // A failed open may still leave the real file with methods, which means it wants
            // closing. SQLite sees only the wrapper's null and will not do it, so it is done here.
            if (own->real->pMethods != nullptr) {
                own->real->pMethods->xClose(own->real);
            }
            return result;
        }
        own->base.pMethods = &faultyMethods;
        active->files_.push_back(own);
        return SQLITE_OK;
    }

    static int Close(sqlite3_file* file) {
        // Taken off the list before the real close, so that Used does not ask a closed file for
        // its size.
        auto& files = active->files_;
        files.erase(std::remove(files.begin(), files.end(), reinterpret_cast<File*>(file)),
                    files.end());
        return Real(file)->pMethods->xClose(Real(file));
    }

    static int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
        return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        sqlite3_file* real = Real(file);
        // Both write faults count every write.
        const bool ioError = active->Hit(Fault::write);
        const bool full = active->Hit(Fault::full);
        if (ioError) {
            return SQLITE_IOERR_WRITE;
        }
        if (full) {
            return SQLITE_FULL;
        }
        // A quota of 0 means no limit. Only growth counts: with a file of 4096 bytes, writing 4096
        // at offset 4096 grows it by 4096, which just fits a quota of 8192 if no other file is
        // open. Rewriting existing bytes gives 0 and passes even when the quota is used up.
        if (active->quota_ > 0) {
            sqlite3_int64 size = 0;
            real->pMethods->xFileSize(real, &size);
            const std::int64_t growth = std::max<std::int64_t>(0, offset + amount - size);
            if (growth > 0 && active->Used() + growth > active->quota_) {
                return SQLITE_FULL;
            }
        }
        return real->pMethods->xWrite(real, data, amount, offset);
    }

    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        return Real(file)->pMethods->xTruncate(Real(file), size);
    }

    static int Sync(sqlite3_file* file, int flags) {
        // The real sync is skipped when this fails, so the error is not merely reported after the
        // work was done.
        if (active->Hit(Fault::sync)) {
            return SQLITE_IOERR_FSYNC;
        }
        return Real(file)->pMethods->xSync(Real(file), flags);
    }

    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return Real(file)->pMethods->xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int level) {
        return Real(file)->pMethods->xLock(Real(file), level);
    }
    static int Unlock(sqlite3_file* file, int level) {
        return Real(file)->pMethods->xUnlock(Real(file), level);
    }
    static int CheckReservedLock(sqlite3_file* file, int* reserved) {
        return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
    }
    static int FileControl(sqlite3_file* file, int op, void* argument) {
        return Real(file)->pMethods->xFileControl(Real(file), op, argument);
    }
    static int SectorSize(sqlite3_file* file) {
        return Real(file)->pMethods->xSectorSize(Real(file));
    }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
    }
    static int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** at) {
        return Real(file)->pMethods->xShmMap(Real(file), page, pageSize, extend, at);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
    }
    static int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** at) {
        return Real(file)->pMethods->xFetch(Real(file), offset, amount, at);
    }
    static int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* at) {
        return Real(file)->pMethods->xUnfetch(Real(file), offset, at);
    }

    static void* Malloc(int bytes) {
        // Null is how an allocator tells SQLite that memory has run out. Malloc and Realloc share
        // one count, so the n-th allocation may be either.
        return active->Hit(Fault::allocation) ? nullptr : realMemory.xMalloc(bytes);
    }
    static void* Realloc(void* memory, int bytes) {
        // On failure the real allocator is not called, so the old block stays valid and still
        // belongs to the caller, as SQLite expects of a failed realloc.
        return active->Hit(Fault::allocation) ? nullptr : realMemory.xRealloc(memory, bytes);
    }
};

FaultInjectingVfs::FaultInjectingVfs() {
    // Comes first, because SQLite may allocate through the callbacks as soon as it is initialised
    // with them below.
    active = this;
    // The allocator can only change while SQLite is shut down; initialising
    // first makes it report its default.
    sqlite3_initialize();
    sqlite3_shutdown();
    sqlite3_config(SQLITE_CONFIG_GETMALLOC, &realMemory);
    // Copied whole and then changed in two places. Freeing and size queries stay with the real
    // functions, which fits because the blocks come from the real allocator.
    faultyMemory = realMemory;
    faultyMemory.xMalloc = Callbacks::Malloc;
    faultyMemory.xRealloc = Callbacks::Realloc;
    sqlite3_config(SQLITE_CONFIG_MALLOC, &faultyMemory);
    sqlite3_initialize();

    // A null name asks for the default VFS.
    realVfs = sqlite3_vfs_find(nullptr);
    // The copy keeps the real functions for everything but opening, such as deleting files and
    // checking that they exist.
    faultyVfs = *realVfs;
    faultyVfs.pNext = nullptr;
    faultyVfs.zName = "gemfall-faulty";
    // SQLite reserves this many bytes for each file it opens. Open relies on the sum, as it places
    // the real file straight after the wrapper.
    faultyVfs.szOsFile = static_cast<int>(sizeof(File)) + realVfs->szOsFile;
    faultyVfs.xOpen = Callbacks::Open;
    // Version 3 promises the shared-memory calls and Fetch and Unfetch. The wrappers pass these on
    // unchecked, so the real file's method table has to provide them too.
    faultyMethods = sqlite3_io_methods{3,
                                       Callbacks::Close,
                                       Callbacks::Read,
                                       Callbacks::Write,
                                       Callbacks::Truncate,
                                       Callbacks::Sync,
                                       Callbacks::FileSize,
                                       Callbacks::Lock,
                                       Callbacks::Unlock,
                                       Callbacks::CheckReservedLock,
                                       Callbacks::FileControl,
                                       Callbacks::SectorSize,
                                       Callbacks::DeviceCharacteristics,
                                       Callbacks::ShmMap,
                                       Callbacks::ShmLock,
                                       Callbacks::ShmBarrier,
                                       Callbacks::ShmUnmap,
                                       Callbacks::Fetch,
                                       Callbacks::Unfetch};
    // The 1 makes it the default, so connections that name no VFS go through it, and so do their
    // journals.
    sqlite3_vfs_register(&faultyVfs, 1);
}

FaultInjectingVfs::~FaultInjectingVfs() {
    // Undoes the constructor's work in an order that matters: the allocator can be changed back
    // only after the shutdown, and active is cleared last because the callbacks may be used until
    // then.
    sqlite3_vfs_unregister(&faultyVfs);
    sqlite3_shutdown();
    sqlite3_config(SQLITE_CONFIG_MALLOC, &realMemory);
    sqlite3_initialize();
    active = nullptr;
}

void FaultInjectingVfs::FailAt(Fault fault, int n, bool persistent) {
    // Clears the counts first, so n is counted from this call on and starts at 1. With n = 3 the
    // third call fails; if persistent, so does each one after it. With n = 0 nothing fails.
    Disarm();
    armed_ = fault;
    failAt_ = n;
    persistent_ = persistent;
}

void FaultInjectingVfs::Disarm() {
    // Zero alone switches the failing off, since Hit tests it before the fault and the persistent
    // flag, which keep their old values. The quota is left as it is.
    failAt_ = 0;
    std::fill(std::begin(counts_), std::end(counts_), 0);
    injected_ = 0;
}

int FaultInjectingVfs::Count(Fault fault) const {
    // Includes the calls that were let through, and counting goes on while disarmed. A run without
    // failures therefore tells how many places there are to fail.
    return counts_[static_cast<int>(fault)];
}

std::int64_t FaultInjectingVfs::Used() const {
    // Adds up the current sizes of the files open through this VFS; a closed file no longer
    // counts, even if it is still on disk.
    std::int64_t used = 0;
    for (File* file : files_) {
        sqlite3_int64 size = 0;
        file->real->pMethods->xFileSize(file->real, &size);
        used += size;
    }
    return used;
}

bool FaultInjectingVfs::Hit(Fault fault) {
    // Counts before deciding, and for each kind of fault separately, so writes do not shift the
    // number at which a sync fails.
    const int count = ++counts_[static_cast<int>(fault)];
    const bool fails =
        failAt_ > 0 && fault == armed_ && (count == failAt_ || (persistent_ && count > failAt_));
    if (fails) {
        ++injected_;
    }
    return fails;
}

}  // namespace gemfall::test
