#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Hive.h"
#include "support/TestEnv.h"

using plat::Hive;
using plat::HiveRoot;
using plat::HiveType;
using plat::HiveValue;

namespace {

class HiveTest : public testenv::TempHomeTest {
protected:
    Hive& user() { return Hive::Get(HiveRoot::User); }
    Hive& machine() { return Hive::Get(HiveRoot::Machine); }
};

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

uint32_t AsDword(const std::optional<HiveValue>& v) {
    if (!v || v->type != HiveType::Dword || v->data.size() != 4) return 0xDEADBEEF;
    return v->data[0] | v->data[1] << 8 | v->data[2] << 16 |
           static_cast<uint32_t>(v->data[3]) << 24;
}

const char* kRoot = "SoftWare\\vantrel soft\\MIREL";

}  // namespace

TEST_F(HiveTest, ValuesOfEachTypeRoundTrip) {
    Hive& h = user();
    const std::string key = std::string(kRoot) + "\\Option\\Calc";
    for (uint32_t v : {0u, 1u, 60u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(h.SetDword(key, "Dw", v));
        EXPECT_EQ(AsDword(h.QueryValue(key, "Dw")), v);
    }
    // DWORD data is little-endian as the registry stores it.
    ASSERT_TRUE(h.SetDword(key, "Order", 0x01020304));
    EXPECT_EQ(h.QueryValue(key, "Order")->data, (std::vector<uint8_t>{4, 3, 2, 1}));

    for (std::string s : {std::string(), std::string("C:\\Program Files\\mirel"),
                          std::string("【ミレルv10.10】"), std::string("a\0b", 3)}) {
        ASSERT_TRUE(h.SetString(key, "Sz", s));
        auto v = h.QueryValue(key, "Sz");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->type, HiveType::Sz);
        EXPECT_EQ(std::string(v->data.begin(), v->data.end()), s);
    }
    for (auto data : {std::vector<uint8_t>{}, std::vector<uint8_t>{0, 0, 0},
                      std::vector<uint8_t>(5000, 0xAB)}) {
        ASSERT_TRUE(h.SetBinary(key, "Bin", data));
        auto v = h.QueryValue(key, "Bin");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->type, HiveType::Binary);
        EXPECT_EQ(v->data, data);
    }
    // A value written again with another type takes the new type.
    ASSERT_TRUE(h.SetString(key, "Dw", "text"));
    EXPECT_EQ(h.QueryValue(key, "Dw")->type, HiveType::Sz);

    EXPECT_FALSE(h.QueryValue(key, "Missing"));
    EXPECT_FALSE(h.QueryValue(key + "\\Nowhere", "Dw"));
    // A DWORD must be 4 bytes; nothing is written otherwise.
    EXPECT_FALSE(h.SetValue(key, "Bad", HiveValue{HiveType::Dword, {1, 2}}));
    EXPECT_FALSE(h.SetValue(key, "Bad", HiveValue{static_cast<HiveType>(7), {1}}));
    EXPECT_FALSE(h.QueryValue(key, "Bad"));
}

TEST_F(HiveTest, KeysAndNamesIgnoreAsciiCaseAndKeepTheirSpelling) {
    Hive& h = user();
    ASSERT_TRUE(h.SetDword("SoftWare\\Vantrel Soft\\MIREL\\Window", "WindowLeft", 10));
    EXPECT_TRUE(h.KeyExists("software\\VANTREL SOFT\\mirel\\window"));
    EXPECT_EQ(AsDword(h.QueryValue("SOFTWARE\\vantrel soft\\Mirel\\WINDOW", "windowleft")), 10u);

    // Writing through another spelling changes the one value and keeps the first spelling.
    ASSERT_TRUE(h.SetDword("software\\vantrel soft\\mirel\\WINDOW", "WINDOWLEFT", 20));
    EXPECT_EQ(h.ValueNames("SoftWare\\Vantrel Soft\\MIREL\\Window"),
              std::vector<std::string>{"WindowLeft"});
    EXPECT_EQ(AsDword(h.QueryValue("SoftWare\\Vantrel Soft\\MIREL\\Window", "WindowLeft")), 20u);
    EXPECT_EQ(h.SubKeys("software\\vantrel soft"), std::vector<std::string>{"MIREL"});
    EXPECT_EQ(h.SubKeys("SOFTWARE"), std::vector<std::string>{"Vantrel Soft"});

    // Only ASCII letters fold: other characters are compared as they are.
    ASSERT_TRUE(h.SetDword("K", "Ä", 1));
    EXPECT_FALSE(h.QueryValue("k", "ä"));
    EXPECT_TRUE(h.QueryValue("k", "Ä"));
}

TEST_F(HiveTest, NamesMayHoldBackslashPercentAndDot) {
    Hive& h = user();
    const std::string key = std::string(kRoot) + "\\Window\\ListView\\Width";
    const char* names[] = {"a\\b", "\\", "%s%d", "MultiKind%.1d", "1.5", ".", "100%", "C:\\x.exe"};
    uint32_t n = 0;
    for (const char* name : names) ASSERT_TRUE(h.SetDword(key, name, ++n)) << name;
    n = 0;
    for (const char* name : names) EXPECT_EQ(AsDword(h.QueryValue(key, name)), ++n) << name;
    // A '\' in a value name makes no key, and '%' is no wildcard.
    EXPECT_TRUE(h.SubKeys(key).empty());
    EXPECT_FALSE(h.QueryValue(key, "%"));
    EXPECT_EQ(h.ValueNames(key).size(), std::size(names));

    // Keys may hold '%' and '.' in their levels.
    ASSERT_TRUE(h.SetString("Ext\\.csv\\100%", "Open", "x"));
    EXPECT_EQ(h.SubKeys("ext"), std::vector<std::string>{".csv"});
    EXPECT_EQ(h.SubKeys("EXT\\.CSV"), std::vector<std::string>{"100%"});
}

TEST_F(HiveTest, KeysAreCreatedWithTheirParentsAndListed) {
    Hive& h = user();
    ASSERT_TRUE(h.CreateKey("A\\B\\C"));
    EXPECT_TRUE(h.KeyExists("A"));
    EXPECT_TRUE(h.KeyExists("A\\B"));
    EXPECT_TRUE(h.CreateKey("a\\b\\c"));  // already there
    ASSERT_TRUE(h.CreateKey("A\\b2"));
    ASSERT_TRUE(h.CreateKey("A\\B\\D"));
    EXPECT_EQ(h.SubKeys("A"), (std::vector<std::string>{"B", "b2"}));
    EXPECT_EQ(h.SubKeys("A\\B"), (std::vector<std::string>{"C", "D"}));
    EXPECT_TRUE(h.SubKeys("A\\B\\C").empty());
    EXPECT_FALSE(h.KeyExists("A\\B\\E"));
    // Leading, trailing and doubled separators are ignored.
    EXPECT_TRUE(h.KeyExists("\\A\\\\B\\"));
    // The root itself always exists and may hold values.
    EXPECT_TRUE(h.KeyExists(""));
    ASSERT_TRUE(h.SetString("", "Top", "t"));
    EXPECT_TRUE(h.QueryValue("", "Top"));
    EXPECT_EQ(h.SubKeys(""), std::vector<std::string>{"A"});
}

TEST_F(HiveTest, DeletingValuesAndKeys) {
    Hive& h = user();
    // Neighbours whose folded paths sort just around the deleted key's subtree must stay.
    ASSERT_TRUE(h.SetDword("Option\\Calc", "Rate", 1));
    ASSERT_TRUE(h.SetDword("Option\\Calc\\Sub\\Deep", "X", 2));
    ASSERT_TRUE(h.SetDword("Option\\Calc]", "Y", 3));
    ASSERT_TRUE(h.SetDword("Option\\Calc[", "Y", 3));
    ASSERT_TRUE(h.SetDword("Option\\CalcX", "Z", 4));
    ASSERT_TRUE(h.SetDword("Option\\Cal", "W", 5));
    ASSERT_TRUE(h.SetDword("Option", "Calc", 6));

    EXPECT_TRUE(h.DeleteValue("option\\calc", "RATE"));
    EXPECT_FALSE(h.QueryValue("Option\\Calc", "Rate"));
    EXPECT_FALSE(h.DeleteValue("Option\\Calc", "Rate"));  // already gone
    EXPECT_TRUE(h.KeyExists("Option\\Calc"));             // the key stays

    EXPECT_TRUE(h.DeleteKey("OPTION\\CALC"));
    EXPECT_FALSE(h.KeyExists("Option\\Calc"));
    EXPECT_FALSE(h.KeyExists("Option\\Calc\\Sub"));
    EXPECT_FALSE(h.QueryValue("Option\\Calc\\Sub\\Deep", "X"));
    for (const char* k : {"Option\\Calc]", "Option\\Calc[", "Option\\CalcX", "Option\\Cal"})
        EXPECT_TRUE(h.KeyExists(k)) << k;
    EXPECT_EQ(AsDword(h.QueryValue("Option", "Calc")), 6u);
    EXPECT_EQ(h.SubKeys("Option"), (std::vector<std::string>{"Cal", "Calc[", "Calc]", "CalcX"}));

    EXPECT_FALSE(h.DeleteKey("Option\\Calc"));  // already gone
    EXPECT_FALSE(h.DeleteKey(""));              // the root cannot go
    // A deleted value is written afresh.
    ASSERT_TRUE(h.SetDword("Option\\Calc", "Rate", 7));
    EXPECT_EQ(AsDword(h.QueryValue("Option\\Calc", "Rate")), 7u);
}

// What a rewrite, a deleted value or a deleted key held is gone from every file of the folder
// once the hive has been checkpointed, wherever it was: still in the log, or in the main file.
TEST_F(HiveTest, CheckpointLeavesNoCopyOfReplacedOrDeletedValues) {
    const std::vector<std::string> gone = {"rewritten-value-4711", "deleted-value-4712",
                                           "deleted-key-value-4713"};
    for (bool inMainFile : {false, true}) {
        SCOPED_TRACE(inMainFile ? "in the main file" : "in the log");
        testenv::TempHome home;
        Hive& h = user();
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(h.SetString("Option\\Many", "v" + std::to_string(i), "neighbour text"));
        ASSERT_TRUE(h.SetString("Option\\Internet", "A", gone[0]));
        ASSERT_TRUE(h.SetString("Option\\Internet", "B", gone[1]));
        ASSERT_TRUE(h.SetString("Option\\Old", "C", gone[2]));
        if (inMainFile) {
            ASSERT_TRUE(h.Checkpoint());
        }

        ASSERT_TRUE(h.SetBinary("Option\\Internet", "A", {1, 2, 3}));
        ASSERT_TRUE(h.DeleteValue("Option\\Internet", "B"));
        ASSERT_TRUE(h.DeleteKey("Option\\Old"));
        EXPECT_TRUE(h.Checkpoint());

        for (const auto& e : std::filesystem::directory_iterator(Hive::HiveFolder())) {
            const std::string bytes = testenv::ReadFileBytes(e.path().string());
            for (const auto& text : gone)
                EXPECT_EQ(bytes.find(text), std::string::npos) << e.path() << ": " << text;
        }
        EXPECT_EQ(h.QueryValue("Option\\Internet", "A")->data, (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(h.ValueNames("Option\\Many").size(), 200u);
    }
}

TEST_F(HiveTest, UserAndMachineAreSeparateFilesInThePrivateConfigFolder) {
    const std::string folder = home_.Path("config/vantrel soft");
    EXPECT_EQ(Hive::HiveFolder(), folder);
    Hive& u = user();
    Hive& m = machine();
    EXPECT_EQ(&u, &user());
    EXPECT_EQ(u.FilePath(), folder + "/user.db");
    EXPECT_EQ(m.FilePath(), folder + "/machine.db");

    ASSERT_TRUE(u.SetString("Same\\Key", "Who", "user"));
    ASSERT_TRUE(m.SetString("Same\\Key", "Who", "machine"));
    EXPECT_EQ(u.QueryValue("Same\\Key", "Who")->data, Bytes("user"));
    EXPECT_EQ(m.QueryValue("Same\\Key", "Who")->data, Bytes("machine"));
    ASSERT_TRUE(m.DeleteKey("Same"));
    EXPECT_TRUE(u.KeyExists("Same\\Key"));

    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(stat((folder + "/user.db").c_str(), &st), 0);
    EXPECT_EQ(stat((folder + "/machine.db").c_str(), &st), 0);
}

TEST_F(HiveTest, FolderFollowsTheEnvironment) {
    ASSERT_TRUE(user().SetDword("K", "V", 1));
    const std::string first = user().FilePath();

    // Another config folder is another hive, empty at first.
    setenv("XDG_CONFIG_HOME", home_.Path("other").c_str(), 1);
    EXPECT_EQ(Hive::HiveFolder(), home_.Path("other/vantrel soft"));
    EXPECT_NE(user().FilePath(), first);
    EXPECT_FALSE(user().QueryValue("K", "V"));

    // Without XDG_CONFIG_HOME (or with a relative one) the folder is under ~/.config.
    for (const char* xdg : {static_cast<const char*>(nullptr), "relative/dir", ""}) {
        if (xdg)
            setenv("XDG_CONFIG_HOME", xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(Hive::HiveFolder(), home_.Path("home/.config/vantrel soft"));
    }
    ASSERT_TRUE(user().SetDword("K", "V", 2));
    EXPECT_EQ(user().FilePath(), home_.Path("home/.config/vantrel soft/user.db"));
}

TEST_F(HiveTest, ManyThreadsReadAndWriteAtOnceWithoutLoss) {
    Hive& h = user();
    constexpr int kWriters = 4, kReaders = 4, kPerWriter = 150;
    std::atomic<int> failures{0};
    std::atomic<int> writersLeft{kWriters};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < kPerWriter; ++i) {
                std::string name = "v" + std::to_string(i);
                // Each writer has its own key and shares one with the others.
                if (!h.SetDword("Threads\\W" + std::to_string(w), name, i)) ++failures;
                if (!h.SetString("Threads\\Shared", std::to_string(w) + "_" + name, name))
                    ++failures;
                if (i % 10 == 0 && !h.CreateKey("Threads\\W" + std::to_string(w) + "\\K" + name))
                    ++failures;
            }
            --writersLeft;
        });
    }
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&] {
            while (writersLeft > 0) {
                auto v = h.QueryValue("Threads\\W0", "v0");
                if (v && v->data.size() != 4) ++failures;
                h.SubKeys("Threads");
                h.ValueNames("Threads\\Shared");
                h.KeyExists("Threads\\W1");
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(h.ValueNames("Threads\\Shared").size(), size_t{kWriters * kPerWriter});
    for (int w = 0; w < kWriters; ++w) {
        std::string key = "Threads\\W" + std::to_string(w);
        EXPECT_EQ(h.SubKeys(key).size(), size_t{kPerWriter / 10});
        for (int i = 0; i < kPerWriter; ++i)
            EXPECT_EQ(AsDword(h.QueryValue(key, "v" + std::to_string(i))), uint32_t(i));
    }
}

// A writer process killed while it writes leaves a hive that opens, passes SQLite's own
// check, and holds every write the writer had reported done. The parent writes to the same
// file meanwhile, so two processes share it.
TEST_F(HiveTest, WriterKilledMidwayLosesNoCompletedWrite) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Hive& h = Hive::Get(HiveRoot::User);
        for (uint32_t i = 0;; ++i) {
            // Alternate a write that creates a key (a transaction) with one into an old key.
            bool ok = i % 2 ? h.SetDword("Crash\\K" + std::to_string(i), "N", i)
                            : h.SetString("Crash", "s" + std::to_string(i), std::to_string(i));
            if (!ok) _exit(2);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    close(fds[1]);
    Hive& h = user();
    std::vector<uint32_t> done;
    uint32_t i = 0;
    int parentWrites = 0;
    while (done.size() < 300 && read(fds[0], &i, sizeof i) == sizeof i) {
        done.push_back(i);
        if (h.SetDword("Parent", "n" + std::to_string(parentWrites), parentWrites)) ++parentWrites;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;
    // Reports already in the pipe belong to writes that completed before the kill.
    while (read(fds[0], &i, sizeof i) == sizeof i) done.push_back(i);
    close(fds[0]);
    ASSERT_GE(done.size(), 300u);
    EXPECT_EQ(parentWrites, 300);

    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(h.FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    for (uint32_t n : done) {
        if (n % 2) {
            EXPECT_EQ(AsDword(h.QueryValue("Crash\\K" + std::to_string(n), "N")), n);
        } else {
            auto v = h.QueryValue("Crash", "s" + std::to_string(n));
            ASSERT_TRUE(v) << n;
            EXPECT_EQ(v->data, Bytes(std::to_string(n)));
        }
    }
    for (int n = 0; n < parentWrites; ++n)
        EXPECT_EQ(AsDword(h.QueryValue("Parent", "n" + std::to_string(n))), uint32_t(n));
    // The hive goes on taking writes.
    EXPECT_TRUE(h.SetDword("Crash", "After", 1));
}

// Every test opens hives in its own folder; those of finished tests must not keep their
// descriptors, or a long test run exhausts them.
TEST(HiveFiles, HivesOfRemovedFoldersReleaseTheirDescriptors) {
    auto openFds = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    long before = -1;
    for (int round = 0; round < 6; ++round) {
        testenv::TempHome home;
        ASSERT_TRUE(Hive::Get(HiveRoot::User).SetDword("K", "V", round));
        ASSERT_TRUE(Hive::Get(HiveRoot::Machine).SetDword("K", "V", round));
        if (round == 1) before = openFds();
    }
    testenv::TempHome home;
    Hive& h = Hive::Get(HiveRoot::User);
    EXPECT_LE(openFds(), before);
    EXPECT_FALSE(h.QueryValue("K", "V"));
}

// A settings file that is no sound database is moved aside as NAME.ERR, once, and a fresh
// store takes its place; the caller hears where the old one went, once. A sound file, and a
// missing one, give no notice.
TEST(HiveDamage, ADamagedFileIsKeptAsideAndAFreshStoreMade) {
    struct Case {
        const char* name;
        std::string bytes;  // the file before the first use; empty: none
        bool damaged;
    } const cases[] = {
        {"no file", "", false},
        {"not a database", std::string(4096, 'x'), true},
        {"a header cut short", std::string("SQLite format 3\0", 16) + std::string(80, '\xff'),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::TempHome home;
        const std::string file = Hive::HiveFolder() + "/user.db";
        if (!c.bytes.empty()) {
            std::filesystem::create_directories(Hive::HiveFolder());
            testenv::WriteFileBytes(file, c.bytes);
        }
        Hive& h = Hive::Get(HiveRoot::User);
        EXPECT_TRUE(h.SetDword("System", "Accept", 1));
        EXPECT_EQ(AsDword(h.QueryValue("System", "Accept")), 1u);
        const std::optional<std::string> notice = h.TakeDamageNotice();
        if (c.damaged) {
            ASSERT_TRUE(notice);
            EXPECT_EQ(*notice, file + ".ERR");
            EXPECT_EQ(testenv::ReadFileBytes(file + ".ERR"), c.bytes);
        } else {
            EXPECT_FALSE(notice);
            EXPECT_FALSE(std::filesystem::exists(file + ".ERR"));
        }
        EXPECT_FALSE(h.TakeDamageNotice()) << "told once";
    }
}

// Reads are kept until the next commit. Whoever commits (this hive, another connection, another
// process), the commit mark changes and the next read gives what is stored, a value gone as well
// as one changed or added.
TEST_F(HiveTest, AReadSeesEveryCommitOfAnyWriter) {
    Hive& h = user();
    const std::string key = std::string(kRoot) + "\\System";
    ASSERT_TRUE(h.SetString(key, "Folder", "/first"));
    ASSERT_EQ(h.QueryValue(key, "Folder")->data, Bytes("/first"));
    ASSERT_FALSE(h.QueryValue(key, "Missing"));

    const auto other = [&](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(h.FilePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    struct Step {
        const char* name;
        std::function<void()> write;
        std::optional<std::string> folder, missing;  // what the next reads give
    } const steps[] = {
        {"this hive", [&] { h.SetString(key, "Folder", "/second"); }, "/second", std::nullopt},
        {"another connection's update",
         [&] { other("UPDATE vals SET data = CAST('/third' AS BLOB) WHERE name = 'Folder'"); },
         "/third", std::nullopt},
        {"another connection's insert",
         [&] {
             other(
                 "INSERT INTO vals(key, folded, name, type, data) SELECT key, 'missing', "
                 "'Missing', 1, CAST('new' AS BLOB) FROM vals WHERE name = 'Folder'");
         },
         "/third", "new"},
        {"another process",
         [&] {
             const pid_t pid = fork();
             if (pid == 0)
                 _exit(Hive::Get(HiveRoot::User).SetString(key, "Folder", "/fourth") ? 0 : 1);
             int status = -1;
             waitpid(pid, &status, 0);
             EXPECT_EQ(status, 0);
         },
         "/fourth", "new"},
        {"another connection's delete", [&] { other("DELETE FROM vals"); }, std::nullopt,
         std::nullopt},
    };
    const auto text = [](const std::optional<HiveValue>& v) -> std::optional<std::string> {
        if (!v) return std::nullopt;
        return std::string(v->data.begin(), v->data.end());
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::optional<Hive::Mark> before = h.CommitMark();
        ASSERT_TRUE(before);
        EXPECT_EQ(h.CommitMark(), before) << "nothing committed";
        s.write();
        EXPECT_NE(h.CommitMark(), before);
        for (int read = 0; read < 2; ++read) {  // the read that queries, and the kept one
            EXPECT_EQ(text(h.QueryValue(key, "Folder")), s.folder);
            EXPECT_EQ(text(h.QueryValue(key, "Missing")), s.missing);
        }
    }
}

// A read that fails is told from a missing value and kept by nobody: it writes nothing, moves
// the commit mark (a reader keeping values under it reads them again), and the next read gives
// the stored value.
TEST_F(HiveTest, AFailedReadIsNotAMissingValueAndIsNotKept) {
    Hive& h = user();
    const std::string key = std::string(kRoot) + "\\System";
    ASSERT_TRUE(h.SetDword(key, "Stored", 7));
    const std::optional<Hive::Mark> before = h.CommitMark();
    ASSERT_TRUE(before);
    {
        testenv::HiveReadFaults faults(1);
        const plat::HiveRead read = h.ReadValue(key, "Stored");
        EXPECT_TRUE(read.failed);
        EXPECT_FALSE(read.value);
    }
    const std::optional<Hive::Mark> after = h.CommitMark();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->writes, before->writes);
    EXPECT_EQ(after->header, before->header) << "nothing committed";
    for (int read = 0; read < 2; ++read) {  // the read that queries, and the kept one
        const plat::HiveRead stored = h.ReadValue(key, "Stored");
        EXPECT_FALSE(stored.failed);
        EXPECT_EQ(AsDword(stored.value), 7u);
        const plat::HiveRead missing = h.ReadValue(key, "Missing");
        EXPECT_FALSE(missing.failed);
        EXPECT_FALSE(missing.value);
    }
    EXPECT_EQ(h.CommitMark(), after);
}
