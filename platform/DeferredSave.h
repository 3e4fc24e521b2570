// Safe rewrites done on a writer thread of their own, so that the thread that asks for them
// never waits on the disk.
//
// Contract:
//   - Submit hands over a file's whole new content; the writer writes it with WriteFileSafely.
//     A content submitted while an earlier one of the same file still waits replaces it: a
//     burst of saves writes each file once, with its last content.
//   - A content equal to the last one this saver wrote to that file is not written again.
//   - A write that fails is reported to the failure handler, on the writer thread, with the
//     file and the reason; the next content of that file is written whatever it is.
//   - Flush returns once everything submitted before it has been written or has failed.
//   - The destructor writes what still waits, then ends the thread.
// While a DeferredSaveScope lives on a thread, WriteFileSafely and WriteTextFileSafely on that
// thread submit to its saver and report success; the saver reports failures itself.
//
// Threads: every member may be called from any thread; the handler must not call back into
// the saver.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace plat {

class DeferredSaver {
public:
    using FailureHandler = std::function<void(const std::string& path, const std::string& error)>;

    explicit DeferredSaver(FailureHandler onFailure);
    ~DeferredSaver();
    DeferredSaver(const DeferredSaver&) = delete;
    DeferredSaver& operator=(const DeferredSaver&) = delete;

    void Submit(const std::string& path, std::string bytes);
    void Flush();
    // Forgets what was written: after the files were written by other means, the next content
    // of each is written whatever it is.
    void ForgetWritten();
    // Files written (not skipped as unchanged, not failed) since construction.
    size_t WriteCount() const;

private:
    void Run();

    FailureHandler onFailure_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;                // work waits, or the end is asked for
    std::condition_variable idle_;                // a write ended
    std::map<std::string, std::string> waiting_;  // path -> newest content not yet written
    std::map<std::string, std::string> written_;  // path -> last content written
    size_t submitted_ = 0;  // contents handed over, counted so that Flush knows its own
    size_t settled_ = 0;    // contents written, skipped, replaced by a newer one or failed
    size_t writeCount_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the members above exist
};

// Routes the safe rewrites of this thread to a saver for its lifetime (see above).
class DeferredSaveScope {
public:
    explicit DeferredSaveScope(DeferredSaver& saver);
    ~DeferredSaveScope();
    DeferredSaveScope(const DeferredSaveScope&) = delete;
    DeferredSaveScope& operator=(const DeferredSaveScope&) = delete;

private:
    DeferredSaver* previous_;
};

// The saver of this thread's scope, or null.
DeferredSaver* CurrentDeferredSaver();

}  // namespace plat
