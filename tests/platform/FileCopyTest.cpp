#include "platform/FileCopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/TestEnv.h"

namespace fs = std::filesystem;
using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

namespace {

class FileCopyTest : public testenv::TempHomeTest {
protected:
    void TearDown() override {
        plat::SetCopyFaultForTest(plat::CopyFault::None);
        plat::SetUnnamedFilesForTest(true);
        plat::SetLinkedHookForTest(nullptr);
    }

    std::string Src(const std::string& name = "MARKET.CSV") { return home_.Path("from/" + name); }
    std::string Dst(const std::string& name = "MARKET.CSV") { return home_.Path("to/" + name); }

    void SetUp() override {
        fs::create_directories(home_.Path("from"));
        fs::create_directories(home_.Path("to"));
    }

    // Writes a file with the given modification time (seconds since the epoch).
    static void WriteAt(const std::string& path, const std::string& bytes, time_t seconds) {
        WriteFileBytes(path, bytes);
        SetTime(path, seconds);
    }
    static void SetTime(const std::string& path, time_t seconds) {
        const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
    }
    static time_t TimeOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
        return st.st_mtime;
    }
    // The names in the target folder: a copy leaves no work file behind.
    std::set<std::string> TargetNames() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(home_.Path("to")))
            names.insert(e.path().filename().string());
        return names;
    }
};

}  // namespace

// Which side is newer decides; a copy carries the source's bytes and time.
TEST_F(FileCopyTest, CopiesOnlyWhenTheSourceIsNewer) {
    struct Case {
        const char* name;
        bool target;        // a target file exists
        time_t targetTime;  // its time; the source is at 2000000
        bool copied;
    } cases[] = {
        {"target missing", false, 0, true},
        {"target older", true, 1000000, true},
        {"target one second older", true, 1999999, true},
        {"same time", true, 2000000, false},
        {"target newer", true, 3000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Dst());
        WriteAt(Src(), "shipped", 2000000);
        if (c.target) WriteAt(Dst(), "user's", c.targetTime);

        EXPECT_EQ(plat::CopyIfNewer(Src(), Dst()), c.copied);
        EXPECT_EQ(ReadFileBytes(Dst()), c.copied ? "shipped" : "user's");
        EXPECT_EQ(TimeOf(Dst()), c.copied ? 2000000 : c.targetTime);
        EXPECT_EQ(ReadFileBytes(Src()), "shipped");
        EXPECT_EQ(TargetNames(), std::set<std::string>{"MARKET.CSV"});
        // A second run finds nothing newer.
        EXPECT_FALSE(plat::CopyIfNewer(Src(), Dst()));
    }
}

// A missing source, a source that is a link or no file, and a target that is a folder are
// skipped; nothing is created or changed.
TEST_F(FileCopyTest, SkipsWhatIsNoRegularFile) {
    WriteAt(home_.Path("secret"), "the user's private file", 3000000);
    fs::create_symlink(home_.Path("secret"), Src("LINK.DAT"));
    fs::create_directories(Src("FOLDER.DAT"));
    ASSERT_EQ(mkfifo(Src("PIPE.DAT").c_str(), 0600), 0);

    EXPECT_FALSE(plat::CopyIfNewer(Src("NONE.DAT"), Dst("NONE.DAT")));
    EXPECT_FALSE(plat::CopyIfNewer(Src("LINK.DAT"), Dst("LINK.DAT")));
    EXPECT_FALSE(plat::CopyIfNewer(Src("FOLDER.DAT"), Dst("FOLDER.DAT")));
    EXPECT_FALSE(plat::CopyIfNewer(Src("PIPE.DAT"), Dst("PIPE.DAT")));
    EXPECT_FALSE(plat::CopyFileSafely(Src("LINK.DAT"), Dst("LINK.DAT")));
    EXPECT_FALSE(plat::CopyFileSafely(Src("PIPE.DAT"), Dst("PIPE.DAT")));
    EXPECT_TRUE(TargetNames().empty());

    // A folder where the target belongs stays, with what it holds.
    WriteAt(Src(), "shipped", 2000000);
    fs::create_directories(Dst());
    WriteFileBytes(Dst() + "/inside", "x");
    EXPECT_FALSE(plat::CopyIfNewer(Src(), Dst()));
    std::string error;
    EXPECT_FALSE(plat::CopyFileSafely(Src(), Dst(), &error));
    EXPECT_NE(error.find(Dst()), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(Dst() + "/inside"), "x");
    EXPECT_EQ(TargetNames(), std::set<std::string>{"MARKET.CSV"});
}

// A link planted at the target is replaced by the copy; the file it points at is not written,
// however new that file is.
TEST_F(FileCopyTest, ALinkAtTheTargetIsReplacedNotFollowed) {
    WriteAt(home_.Path("victim"), "the user's private file", 4000000);
    fs::create_symlink(home_.Path("victim"), Dst());
    WriteAt(Src(), "shipped", 2000000);

    EXPECT_TRUE(plat::CopyIfNewer(Src(), Dst()));
    EXPECT_FALSE(fs::is_symlink(Dst()));
    EXPECT_EQ(ReadFileBytes(Dst()), "shipped");
    EXPECT_EQ(ReadFileBytes(home_.Path("victim")), "the user's private file");
    EXPECT_EQ(TimeOf(home_.Path("victim")), 4000000);

    // A dangling link too.
    fs::remove(Dst());
    fs::create_symlink(home_.Path("nowhere"), Dst());
    EXPECT_TRUE(plat::CopyFileSafely(Src(), Dst()));
    EXPECT_EQ(ReadFileBytes(Dst()), "shipped");
    EXPECT_FALSE(fs::exists(home_.Path("nowhere")));
}

// The copy keeps the source's time to the nanosecond, so the next comparison sees them equal;
// its bytes are the source's, however long.
TEST_F(FileCopyTest, KeepsTheModificationTimeAndEveryByte) {
    std::string big(300 * 1024, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
    WriteFileBytes(Src(), big);
    const struct timespec when[2] = {{1700000000, 123456789}, {1700000000, 987654321}};
    ASSERT_EQ(utimensat(AT_FDCWD, Src().c_str(), when, 0), 0);

    ASSERT_TRUE(plat::CopyIfNewer(Src(), Dst()));
    EXPECT_EQ(ReadFileBytes(Dst()), big);
    struct stat st {};
    ASSERT_EQ(stat(Dst().c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
    EXPECT_FALSE(plat::CopyIfNewer(Src(), Dst()));
}

// A copy that fails at any step leaves the old target and no work file; the target folder
// missing fails too.
TEST_F(FileCopyTest, AFailedCopyLeavesTheTargetAsItWas) {
    WriteAt(Src(), "shipped", 2000000);
    for (plat::CopyFault fault :
         {plat::CopyFault::CreateTemp, plat::CopyFault::Write, plat::CopyFault::Sync,
          plat::CopyFault::SetTime, plat::CopyFault::Close, plat::CopyFault::Rename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        WriteAt(Dst(), "user's", 1000000);
        plat::SetCopyFaultForTest(fault);
        EXPECT_FALSE(plat::CopyIfNewer(Src(), Dst()));
        std::string error;
        EXPECT_FALSE(plat::CopyFileSafely(Src(), Dst(), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadFileBytes(Dst()), "user's");
        EXPECT_EQ(TimeOf(Dst()), 1000000);
        EXPECT_EQ(TargetNames(), std::set<std::string>{"MARKET.CSV"});
    }
    plat::SetCopyFaultForTest(plat::CopyFault::None);
    EXPECT_FALSE(plat::CopyIfNewer(Src(), home_.Path("no such folder/MARKET.CSV")));
    EXPECT_TRUE(plat::CopyIfNewer(Src(), Dst()));
}

// A copy placed only where nothing stands keeps a file (or a link) that appeared meanwhile,
// and leaves its finished file for the caller to remove.
TEST_F(FileCopyTest, KeepExistingNeverReplacesWhatAppeared) {
    WriteFileBytes(Src(), "copy");
    WriteFileBytes(Dst(), "appeared");
    EXPECT_FALSE(plat::PlaceFile(Src(), Dst(), plat::PlaceMode::kKeepExisting));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadFileBytes(Dst()), "appeared");
    EXPECT_EQ(ReadFileBytes(Src()), "copy");

    fs::remove(Dst());
    fs::create_symlink(home_.Path("nowhere"), Dst());
    EXPECT_FALSE(plat::PlaceFile(Src(), Dst(), plat::PlaceMode::kKeepExisting));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Dst())));

    fs::remove(Dst());
    EXPECT_TRUE(plat::PlaceFile(Src(), Dst(), plat::PlaceMode::kKeepExisting));
    EXPECT_EQ(ReadFileBytes(Dst()), "copy");
    EXPECT_FALSE(fs::exists(Src()));

    // The file made beside a target is new, empty and only the caller's.
    const std::string made = plat::CreateFileBeside(Dst());
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(fs::path(made).parent_path(), fs::path(Dst()).parent_path());
    EXPECT_EQ(fs::file_size(made), 0u);
}

// A new file appears whole under its name or not at all, never over a name that stands, and no
// step that fails leaves a file behind; the same where the file system has no unnamed files.
TEST_F(FileCopyTest, AWholeNewFileOnlyWhereNoNameStands) {
    using plat::NewFileResult;
    const std::string bytes(12288, 'x');
    struct Case {
        const char* name;
        const char* standing;  // what stands at the name before: "", "file", "link", "folder"
        plat::CopyFault fault;
        NewFileResult result;
    } cases[] = {
        {"nothing stands", "", plat::CopyFault::None, NewFileResult::kMade},
        {"a file stands", "file", plat::CopyFault::None, NewFileResult::kExists},
        {"a dangling link stands", "link", plat::CopyFault::None, NewFileResult::kExists},
        {"a folder stands", "folder", plat::CopyFault::None, NewFileResult::kExists},
        {"the write fails", "", plat::CopyFault::Write, NewFileResult::kFailed},
        {"the link fails", "", plat::CopyFault::Rename, NewFileResult::kFailed},
    };
    const std::string linked = home_.Path("elsewhere");
    for (bool unnamed : {true, false}) {
        plat::SetUnnamedFilesForTest(unnamed);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (unnamed ? "" : ", no unnamed files"));
            fs::remove_all(home_.Path("to"));
            fs::create_directories(home_.Path("to"));
            fs::remove(linked);
            const std::string standing = c.standing;
            if (standing == "file") WriteFileBytes(Dst(), "user's");
            if (standing == "link") fs::create_symlink(linked, Dst());
            if (standing == "folder") fs::create_directory(Dst());
            plat::SetCopyFaultForTest(c.fault);

            EXPECT_EQ(plat::MakeWholeNewFile(Dst(), bytes.data(), bytes.size(), 0600), c.result);
            plat::SetCopyFaultForTest(plat::CopyFault::None);

            EXPECT_FALSE(fs::exists(linked));  // a link at the name is never followed
            if (c.result == NewFileResult::kMade) {
                EXPECT_EQ(ReadFileBytes(Dst()), bytes);
                struct stat st {};
                ASSERT_EQ(lstat(Dst().c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, 0600u);
            }
            if (standing == "file") {
                EXPECT_EQ(ReadFileBytes(Dst()), "user's");
            }
            const std::set<std::string> one = {"MARKET.CSV"};
            EXPECT_EQ(TargetNames(),
                      c.result == NewFileResult::kFailed ? std::set<std::string>{} : one);
        }
        EXPECT_EQ(plat::MakeWholeNewFile(home_.Path("missing/MARKET.CSV"), bytes.data(),
                                         bytes.size(), 0600),
                  NewFileResult::kNoFolder);
        EXPECT_FALSE(fs::exists(home_.Path("missing")));
    }
}

// SQLite may lock a new file (a reader, a merge that lost the race to make it) as soon as its
// name stands; POSIX locks go with any descriptor of the file that the process closes, so
// none may be closed by the maker afterwards. Another process still sees the lock.
TEST_F(FileCopyTest, ALockTakenOnANewFileAsItsNameStandsIsKept) {
    static int locker = -1;
    plat::SetLinkedHookForTest([](const std::string& path) {
        locker = open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        EXPECT_EQ(fcntl(locker, F_SETLK, &lock), 0);
    });
    ASSERT_EQ(plat::MakeWholeNewFile(Dst(), "bytes", 5, 0600), plat::NewFileResult::kMade);
    plat::SetLinkedHookForTest(nullptr);
    ASSERT_GE(locker, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(Dst().c_str(), O_RDWR | O_CLOEXEC);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        _exit(fd >= 0 && fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_WRLCK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock was dropped";
    close(locker);
    EXPECT_EQ(ReadFileBytes(Dst()), "bytes");
}
