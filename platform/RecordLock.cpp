#include "platform/RecordLock.h"

namespace plat {
namespace {
// Kept in every build so that a release build answers HeldRecordLock too; only the asserts
// are compiled out.
thread_local RecordLockMode t_held = RecordLockMode::None;
}  // namespace

SharedRecordLock::SharedRecordLock(RecordLock& lock) : lock_(lock) {
    assert(t_held == RecordLockMode::None && "a record lock is taken twice by one thread");
    lock_.mutex_.lock_shared();
    t_held = RecordLockMode::Shared;
}

SharedRecordLock::~SharedRecordLock() {
    t_held = RecordLockMode::None;
    lock_.mutex_.unlock_shared();
}

ExclusiveRecordLock::ExclusiveRecordLock(RecordLock& lock) : lock_(lock) {
    assert(t_held == RecordLockMode::None && "a record lock is taken twice by one thread");
    lock_.mutex_.lock();
    t_held = RecordLockMode::Exclusive;
}

ExclusiveRecordLock::~ExclusiveRecordLock() {
    t_held = RecordLockMode::None;
    lock_.mutex_.unlock();
}

RecordLockMode HeldRecordLock() {
    return t_held;
}

}  // namespace plat
