#pragma once

#include <cstdint>
#include <vector>

struct sqlite3_file;
struct sqlite3_vfs;

namespace gemfall::test {

// SQLite's file system and allocator, with failures on demand in the way
// SQLite's own I/O-error tests make them: the Nth write, sync or allocation
// fails, once or from then on, or writes that would grow the files past a
// quota fail as on a full disk. While it lives it is SQLite's default file
// system and allocator, so the settings store runs on it unchanged. Make it
// and let it go only while no database is open.
class FaultInjectingVfs {
public:
    enum class Fault {
        // A write fails with an I/O error.
        write,
        // A write fails for a full disk.
        full,
        sync,
        allocation,
    };

    FaultInjectingVfs();
    ~FaultInjectingVfs();
    FaultInjectingVfs(const FaultInjectingVfs&) = delete;
    FaultInjectingVfs& operator=(const FaultInjectingVfs&) = delete;

    // Counting starts afresh: the `n`th operation of its kind from now on
    // fails (1: the next), and with `persistent` every one after it too.
    void FailAt(Fault fault, int n, bool persistent);
    // No more failures; counting starts afresh.
    void Disarm();
    // Operations of the kind counted since FailAt or Disarm; writes count for
    // both write faults.
    int Count(Fault fault) const;
    // Failures injected since FailAt or Disarm.
    int Injected() const { return injected_; }

    // Writes that would make the open files hold more than `bytes` fail as
    // on a full disk; 0 lifts the quota.
    void SetQuota(std::int64_t bytes) { quota_ = bytes; }
    // Bytes the files open through it hold.
    std::int64_t Used() const;

private:
    struct File;
    struct Callbacks;

    bool Hit(Fault fault);

    Fault armed_ = Fault::write;
    int failAt_ = 0;
    bool persistent_ = false;
    int counts_[4] = {};
    int injected_ = 0;
    std::int64_t quota_ = 0;
    std::vector<File*> files_;
};

}  // namespace gemfall::test
