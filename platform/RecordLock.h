// The reader-writer lock of the stock universe's records, its RAII guards, and the debug checks
// of who holds it.
//
// A worker holds the lock exclusively while it applies one stock's quote, never across network
// or disk I/O; the UI holds it shared while it reads records for a paint, a sort or a query.
// Each thread keeps a note of the record lock it holds, and debug builds check these rules with
// assert (compiled out under NDEBUG):
// - A thread holds at most one record lock at a time, in one mode. Taking it again would
//   deadlock (exclusive) or is undefined (shared, with a writer waiting).
// - The apply path of a worker writes a record only under the exclusive lock
//   (AssertRecordLockExclusive).
// - Nothing writes a record on a thread that holds the lock shared: a query or a paint only
//   reads (AssertRecordsWritable, in the record writers). A thread that holds no lock may
//   write: start-up, loading and the tests run before any worker exists, and the UI thread's
//   own edits take the exclusive lock once workers run.
// - No message is shown while the thread holds a record lock (AssertNoRecordLock, in
//   plat::ShowMessage): a worker waiting for the lock would stall the UI behind a modal box,
//   and a worker's message waits for the UI thread.
#pragma once

#include <cassert>
#include <shared_mutex>

namespace plat {

enum class RecordLockMode { None, Shared, Exclusive };

class RecordLock {
public:
    RecordLock() = default;
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

private:
    friend class SharedRecordLock;
    friend class ExclusiveRecordLock;
    std::shared_mutex mutex_;
};

// Holds the lock shared for its lifetime: reading records.
class SharedRecordLock {
public:
    explicit SharedRecordLock(RecordLock& lock);
    ~SharedRecordLock();
    SharedRecordLock(const SharedRecordLock&) = delete;
    SharedRecordLock& operator=(const SharedRecordLock&) = delete;

private:
    RecordLock& lock_;
};

// Holds the lock exclusively for its lifetime: writing records.
class ExclusiveRecordLock {
public:
    explicit ExclusiveRecordLock(RecordLock& lock);
    ~ExclusiveRecordLock();
    ExclusiveRecordLock(const ExclusiveRecordLock&) = delete;
    ExclusiveRecordLock& operator=(const ExclusiveRecordLock&) = delete;

private:
    RecordLock& lock_;
};

// The record lock mode of the calling thread.
RecordLockMode HeldRecordLock();

inline void AssertRecordLockExclusive() {
    assert(HeldRecordLock() == RecordLockMode::Exclusive &&
           "a record is applied without the exclusive record lock");
}

inline void AssertRecordsWritable() {
    assert(HeldRecordLock() != RecordLockMode::Shared &&
           "a record is written under the shared record lock");
}

inline void AssertNoRecordLock() {
    assert(HeldRecordLock() == RecordLockMode::None &&
           "a message is shown while a record lock is held");
}

}  // namespace plat
