// The fork-join crew: every job made once and used in order after it, the window kept, the
// helpers really working beside the caller, a failing job or use carried to the caller, and the
// crew serving batch after batch (also under ThreadSanitizer, with results handed over in plain
// memory).
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/WorkCrew.h"

namespace {

// What a batch did: per job how often it was made and the value it left (plain memory, so
// ThreadSanitizer sees whether use(i) is ordered after make(i)), the uses in order, the most
// jobs ever between their start and their use, and the threads that made jobs.
struct Record {
    explicit Record(int count) : made(count, 0), value(count, 0) {}
    std::vector<int> made, value, used;
    std::atomic<int> usedCount{0}, worstAhead{0};
    std::mutex threadsMutex;
    std::set<std::thread::id> threads;

    std::function<void(int)> Make() {
        return [this](int i) {
            const int ahead = i - usedCount.load() + 1;  // jobs started and not yet used
            int worst = worstAhead.load();
            while (ahead > worst && !worstAhead.compare_exchange_weak(worst, ahead)) {
            }
            ++made[i];
            value[i] = i * 7 + 1;
            std::lock_guard<std::mutex> lock(threadsMutex);
            threads.insert(std::this_thread::get_id());
        };
    }
    std::function<void(int)> Use() {
        return [this](int i) {
            EXPECT_EQ(value[i], i * 7 + 1) << "job " << i;
            used.push_back(i);
            usedCount.store(i + 1);
        };
    }
};

}  // namespace

TEST(WorkCrew, EveryJobIsMadeOnceAndUsedInOrderWithinItsWindow) {
    struct Case {
        const char* name;
        int count, window, helpers;
    };
    const Case cases[] = {
        {"no jobs", 0, 4, 3},
        {"one job", 1, 4, 3},
        {"two jobs", 2, 8, 3},
        {"caller alone", 40, 8, 0},
        {"window of one", 40, 1, 3},
        {"window of two", 40, 2, 3},
        {"many jobs, one helper", 200, 8, 1},
        {"many jobs, three helpers", 200, 8, 3},
        {"more helpers than jobs", 3, 8, 3},
        {"more helpers than the crew", 50, 16, 9},
    };
    plat::WorkCrew crew(3);
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            Record r(c.count);
            crew.Run(c.count, c.window, c.helpers, r.Make(), r.Use());
            ASSERT_EQ(static_cast<int>(r.used.size()), c.count) << c.name;
            for (int i = 0; i < c.count; ++i) {
                EXPECT_EQ(r.made[i], 1) << c.name << ", job " << i;
                EXPECT_EQ(r.used[i], i) << c.name;
            }
            EXPECT_LE(r.worstAhead.load(), c.window) << c.name;
            if (c.helpers == 0 || c.count <= 1 || c.window == 1) {
                EXPECT_LE(r.threads.size(), 1u) << c.name;
                if (c.count > 0) {
                    EXPECT_EQ(*r.threads.begin(), std::this_thread::get_id()) << c.name;
                }
            }
        }
    }
    EXPECT_EQ(crew.started(), 3);
}

TEST(WorkCrew, StartsNoThreadUntilABatchWantsHelpers) {
    plat::WorkCrew crew(3);
    Record r(10);
    crew.Run(10, 4, 0, r.Make(), r.Use());
    crew.Run(1, 4, 3, r.Make(), [](int) {});
    EXPECT_EQ(crew.started(), 0);
    plat::WorkCrew none(0);
    Record s(10);
    none.Run(10, 4, 3, s.Make(), s.Use());
    EXPECT_EQ(none.started(), 0);
    EXPECT_EQ(s.used.size(), 10u);
}

TEST(WorkCrew, HelpersMakeJobsBesideTheCaller) {
    // Each job waits until every thread of the batch is inside one: it returns only if four
    // threads make jobs at once.
    plat::WorkCrew crew(3);
    std::mutex m;
    std::condition_variable cv;
    int inside = 0;
    bool all = false;
    std::set<std::thread::id> threads;
    crew.Run(
        4, 4, 3,
        [&](int) {
            std::unique_lock<std::mutex> lock(m);
            threads.insert(std::this_thread::get_id());
            if (++inside == 4) all = true, cv.notify_all();
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return all; }))
                << "the helpers did not work beside the caller";
        },
        [](int) {});
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_TRUE(threads.count(std::this_thread::get_id()));
}

TEST(WorkCrew, AFailingJobOrUseStopsTheBatchAndReachesTheCaller) {
    plat::WorkCrew crew(3);
    for (bool inUse : {false, true}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<int> used;
            std::atomic<int> started{0};
            const auto make = [&](int i) {
                ++started;
                if (!inUse && i == 5) throw std::runtime_error("job 5");
            };
            const auto use = [&](int i) {
                if (inUse && i == 5) throw std::runtime_error("use 5");
                used.push_back(i);
            };
            try {
                crew.Run(30, 4, 3, make, use);
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), inUse ? "use 5" : "job 5");
            }
            // Nothing from the failing job on is used; the window bounds what started.
            for (size_t k = 0; k < used.size(); ++k) EXPECT_EQ(used[k], static_cast<int>(k));
            EXPECT_LE(used.size(), 5u);
            EXPECT_LE(started.load(), 5 + 4);
            // The crew serves the next batch.
            Record r(50);
            crew.Run(50, 8, 3, r.Make(), r.Use());
            EXPECT_EQ(r.used.size(), 50u);
        }
    }
}

TEST(WorkCrew, RunInsideABatchIsRefused) {
    plat::WorkCrew crew(2);
    EXPECT_THROW(crew.Run(
                     3, 2, 2, [](int) {},
                     [&](int) {
                         crew.Run(
                             1, 1, 0, [](int) {}, [](int) {});
                     }),
                 std::logic_error);
    Record r(5);
    crew.Run(5, 2, 2, r.Make(), r.Use());
    EXPECT_EQ(r.used.size(), 5u);
}

TEST(WorkCrew, HelpersForCoresLeavesTheCallerACoreOfThoseItMayRunOn) {
    // Asked on a thread held to the first n of the cores it may run on (as a process under
    // taskset or in a container's cpuset is): one helper fewer than n, at most `most`.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) cpus.push_back(c);
    const int machine = static_cast<int>(std::thread::hardware_concurrency());
    const int available = std::min(static_cast<int>(cpus.size()), machine > 0 ? machine : 1 << 30);
    EXPECT_EQ(plat::WorkCrew::HelpersForCores(3), std::clamp(available - 1, 0, 3));
    EXPECT_EQ(plat::WorkCrew::HelpersForCores(0), 0);
    struct Case {
        int cores, most, helpers;
    };
    const Case cases[] = {{1, 3, 0}, {2, 3, 1}, {3, 1, 1}, {4, 3, 3}, {8, 3, 3}};
    for (const Case& c : cases) {
        if (c.cores > static_cast<int>(cpus.size())) continue;
        int helpers = -1;
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (int k = 0; k < c.cores; ++k) CPU_SET(cpus[k], &some);
            ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
            helpers = plat::WorkCrew::HelpersForCores(c.most);
        }).join();
        EXPECT_EQ(helpers, c.helpers) << c.cores << " cores, at most " << c.most;
    }
}
