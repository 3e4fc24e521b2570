/*
 * Keeps one atomic flag per user-mark file, so that several threads can raise them without a lock;
 * raising one also reports a data change.
 */
#include "data/universe/UserMarks.h"

#include <atomic>

#include "data/common/DataChanges.h"

namespace {
// Raised by workers (fundamentals) and the UI thread alike.
std::atomic<bool> g_dirty[4];

// The enumerator's value is its slot in g_dirty.
int Index(UserMarkFile f) {
    return static_cast<int>(f);
}
}  // namespace

void MarkUserMarksDirty(UserMarkFile file) {
    g_dirty[Index(file)].store(true, std::memory_order_relaxed);
    NoteDataChange();
}

bool IsUserMarksDirty(UserMarkFile file) {
    return g_dirty[Index(file)].load(std::memory_order_relaxed);
}

void ResetUserMarksDirtyForTest() {
    for (auto& d : g_dirty) d.store(false, std::memory_order_relaxed);
}
