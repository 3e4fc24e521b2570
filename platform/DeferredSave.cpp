/*
 * Moves file writes from the saving threads to one writer thread, which holds no lock while it
 * works on the disk. Submit fills waiting_ and wakes Run, which takes one path at a time and
 * counts it in settled_; Flush waits on that count. A thread-local pointer, set and restored by
 * the scopes, names the saver of the current thread.
 */
#include "platform/DeferredSave.h"

#include "platform/TextFile.h"

namespace plat {

namespace {
thread_local DeferredSaver* t_saver = nullptr;
}  // namespace

DeferredSaver::DeferredSaver(FailureHandler onFailure)
    : onFailure_(std::move(onFailure)), thread_([this] { Run(); }) {}

DeferredSaver::~DeferredSaver() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so that the writer cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void DeferredSaver::Submit(const std::string& path, std::string bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto [it, added] = waiting_.try_emplace(path, std::move(bytes));
        if (!added) {
            // bytes is still whole here: try_emplace does not move from its argument when the key
            // exists.
            it->second = std::move(bytes);
            ++settled_;  // the older content is replaced, never written
        }
        ++submitted_;
    }
    wake_.notify_one();
}

void DeferredSaver::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    const size_t target = submitted_;
    idle_.wait(lock, [&] { return settled_ >= target; });
}

void DeferredSaver::ForgetWritten() {
    std::lock_guard<std::mutex> lock(mutex_);
    written_.clear();
}

size_t DeferredSaver::WriteCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writeCount_;
}

void DeferredSaver::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and nothing left to write
        // The extracted node owns path and content while the lock is released, so a Submit of the
        // same path meanwhile queues a new entry.
        auto node = waiting_.extract(waiting_.begin());
        const std::string& path = node.key();
        std::string& bytes = node.mapped();
        auto last = written_.find(path);
        if (last != written_.end() && last->second == bytes) {
            ++settled_;
            idle_.notify_all();
            continue;
        }
        // Dropped before the write, so that after a failure no old content can make the next one
        // look unchanged.
        if (last != written_.end()) written_.erase(last);
        lock.unlock();
        std::string error;
        const bool ok = WriteFileSafely(path, bytes, &error);
        if (!ok && onFailure_) onFailure_(path, error);
        lock.lock();
        if (ok) {
            ++writeCount_;
            written_[path] = std::move(bytes);
        }
        ++settled_;
        idle_.notify_all();
    }
}

DeferredSaveScope::DeferredSaveScope(DeferredSaver& saver) : previous_(t_saver) {
    t_saver = &saver;
}

DeferredSaveScope::~DeferredSaveScope() {
    // Restoring the earlier pointer lets scopes nest, provided they end in reverse order on the
    // same thread.
    t_saver = previous_;
}

DeferredSaver* CurrentDeferredSaver() {
    return t_saver;
}

}  // namespace plat
