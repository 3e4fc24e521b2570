// The close signals of a desktop's logout (SIGTERM, SIGHUP) end the real program at once through
// its orderly close, even while its window sits idle: no event of its own wakes it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Folders.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

const std::string kRoot = "SoftWare\\vantrel soft\\MIREL";
using Clock = std::chrono::steady_clock;

// Waits for the child to end at most `bound`; its status, or nothing.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds bound) {
    const auto end = Clock::now() + bound;
    int status = 0;
    while (Clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

}  // namespace

TEST(CloseSignal, AnIdleProgramSavesAndEndsWithinASecond) {
    const std::string program = plat::ExecutableFolder() + "/../mirel";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGHUP");
        testenv::TempHome home;
        const std::string data = home.Path("data/vantrel soft/mirel");
        testenv::WriteGeneratedMaster(data, 40);
        plat::Hive& hive = plat::Hive::Get(plat::HiveRoot::User);
        ASSERT_TRUE(hive.SetDword(kRoot + "\\System", "Accept", 1));
        ASSERT_TRUE(hive.SetDword(kRoot + "\\System", "Wizard", 1));
        ASSERT_TRUE(hive.SetDword(kRoot + "\\Window", "Splash", 0));
        ASSERT_FALSE(hive.QueryValue(kRoot + "\\Window", "Right"));

        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Started once the quote store is open; then left alone until it is idle.
        const auto started = Clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(data + "/stock_price/stockquote.db") &&
               Clock::now() < started)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        ASSERT_FALSE(WaitFor(pid, std::chrono::milliseconds(0))) << "ended by itself";

        kill(pid, sig);
        std::optional<int> status = WaitFor(pid, std::chrono::milliseconds(1000));
        EXPECT_TRUE(status) << "still running a second after the signal";
        if (!status) {
            status = WaitFor(pid, std::chrono::seconds(30));
            if (!status) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                continue;
            }
        }
        EXPECT_TRUE(WIFEXITED(*status)) << "killed by the signal instead of closing: " << *status;
        EXPECT_EQ(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, 0);
        EXPECT_TRUE(hive.QueryValue(kRoot + "\\Window", "Right")) << "the close wrote its settings";
    }
}
