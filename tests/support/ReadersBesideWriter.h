// Two readers beside one writer, as two list paints read the records a worker writes: `write`
// runs once on a thread of its own (taking the record lock for each write itself); each reader
// runs `readPass` - one pass over the records under the shared lock, giving how many it found in
// no state a write leaves - over and over until the writer has ended, and once more after.
// Gives the mismatches of both readers together. Built under ThreadSanitizer with the core
// tests, so the accesses of both sides are checked too.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace testenv {

inline int MismatchesBesideAWriter(const std::function<void()>& write,
                                   const std::function<int()>& readPass) {
    std::atomic<bool> done{false};
    std::atomic<int> mismatched{0};
    std::thread writer([&] {
        write();
        done = true;
    });
    const auto read = [&] {
        bool last = false;
        while (!last) {
            last = done.load();
            mismatched += readPass();
        }
    };
    std::thread reader1(read), reader2(read);
    writer.join();
    reader1.join();
    reader2.join();
    return mismatched.load();
}

}  // namespace testenv
