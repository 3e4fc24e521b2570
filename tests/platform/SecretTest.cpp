/*
 * Exercises the pair that seals a text into a blob and opens it again with a key kept in a file in
 * the hive folder. A failure shows as an empty blob when protecting and as no value when opening.
 * The first protection in a fresh home makes the key file; the tests then alter the blob, or the
 * key file's bytes, mode or owner, and check what still opens.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ios>
#include <string>
#include <thread>
#include <vector>

#include "platform/Hive.h"
#include "platform/Secret.h"
#include "support/TestEnv.h"

using plat::ProtectSecret;
using plat::UnprotectSecret;

namespace {

class SecretTest : public testenv::TempHomeTest {
protected:
    std::string keyPath() const { return plat::Hive::HiveFolder() + "/secret.key"; }
};

}  // namespace

TEST_F(SecretTest, RoundTripsWithAFreshNoncePerProtection) {
    for (std::string plain :
         {std::string(), std::string("p"), std::string("Pr0xy-Pässwörd!"),
          std::string("パスワード"), std::string(1000, 'x'), std::string("a\0b", 3)}) {
        auto blob = ProtectSecret(plain);
        // An empty blob is the failure result, so even the empty text must give bytes: 1 + 12 + 0
        // + 16 = 29.
        ASSERT_FALSE(blob.empty());
        EXPECT_EQ(UnprotectSecret(blob), plain);
    }
    // Equal texts under one key must differ as blobs, or a reader of the stored data could see
    // that two secrets match.
    auto a = ProtectSecret("same"), b = ProtectSecret("same");
    EXPECT_NE(a, b);
    EXPECT_EQ(UnprotectSecret(a), "same");
    EXPECT_EQ(UnprotectSecret(b), "same");
}

TEST_F(SecretTest, AlteredDataIsRejected) {
    const auto blob = ProtectSecret("hunter22");
    // The text has 8 bytes and the cipher text is as long as the text, so the blob has 37.
    ASSERT_EQ(blob.size(), 1 + 12 + 8 + 16u);
    // Every byte counts: the version, the nonce, the cipher text and the tag.
    for (size_t i = 0; i < blob.size(); ++i) {
        auto bad = blob;
        bad[i] ^= 0x01;
        EXPECT_FALSE(UnprotectSecret(bad)) << "byte " << i;
    }
    std::vector<uint8_t> shorter(blob.begin(), blob.end() - 1);
    auto longer = blob;
    longer.push_back(0);
    std::vector<uint8_t> plainBytes{'h', 'u', 'n', 't', 'e', 'r', '2', '2'};
    // The 29-byte cut is as long as a blob of the empty text, so a length check alone would let it
    // pass; the tag has to refuse it. The bare text must not come back as if it had been
    // protected.
    for (const auto& bad : {shorter, longer, std::vector<uint8_t>{}, std::vector<uint8_t>{1},
                            std::vector<uint8_t>(blob.begin(), blob.begin() + 29), plainBytes})
        EXPECT_FALSE(UnprotectSecret(bad));
    EXPECT_EQ(UnprotectSecret(blob), "hunter22");
}

TEST_F(SecretTest, AnotherUsersKeyOrALostKeyCannotOpenIt) {
    const auto mine = ProtectSecret("hunter22");
    std::vector<uint8_t> theirs;
    {
        // While this second home lives, the key is looked up there and a new one is made. When it
        // ends, the first home is in force again, which the checks after the block rely on.
        testenv::TempHome other;
        theirs = ProtectSecret("hunter22");
        ASSERT_FALSE(theirs.empty());
    }
    EXPECT_FALSE(UnprotectSecret(theirs));
    EXPECT_EQ(UnprotectSecret(mine), "hunter22");

    // Without its key a blob stays closed, and reading makes no new key.
    std::filesystem::remove(keyPath());
    EXPECT_FALSE(UnprotectSecret(mine));
    EXPECT_FALSE(std::filesystem::exists(keyPath()));
    // A damaged key file is not used.
    testenv::WriteFileBytes(keyPath(), "short");
    EXPECT_FALSE(UnprotectSecret(mine));
    // A damaged key stops protecting as well, whereas a missing one would be made anew.
    EXPECT_TRUE(ProtectSecret("x").empty());
}

TEST_F(SecretTest, KeyFileIsPrivateEvenUnderAnOpenUmask) {
    // With a umask of 0 the system takes away no permission bits, so the modes checked below must
    // come from the code itself. The umask belongs to the whole process, so it is put back before
    // an ASSERT can leave the test.
    mode_t old = umask(0);
    auto blob = ProtectSecret("hunter22");
    umask(old);
    ASSERT_FALSE(blob.empty());
    struct stat st {};
    ASSERT_EQ(stat(keyPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(stat(plat::Hive::HiveFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // No temporary file is left beside it.
    for (const auto& e : std::filesystem::directory_iterator(plat::Hive::HiveFolder()))
        EXPECT_EQ(e.path().filename(), "secret.key");
}

TEST_F(SecretTest, KeyFileOthersMayReadIsRestrictedWhenUsed) {
    const auto blob = ProtectSecret("hunter22");
    ASSERT_FALSE(blob.empty());
    struct Case {
        mode_t found;
        bool protect;  // used to protect, else to open
        mode_t after;
    } cases[] = {
        {0644, false, 0600}, {0640, true, 0600},  {0604, false, 0600},
        {0666, true, 0600},  {0777, false, 0600}, {0400, false, 0400},  // not looser: left
    };
    // The blob was sealed before the first mode change, so opening it in later rounds also shows
    // that tightening the mode keeps the key. For example 0604 loses the read bit for others and
    // ends as 0600, while 0400 grants nothing to group or others and gains no write bit.
    for (const auto& c : cases) {
        ASSERT_EQ(chmod(keyPath().c_str(), c.found), 0);
        if (c.protect)
            EXPECT_EQ(UnprotectSecret(ProtectSecret("again")), "again") << std::oct << c.found;
        else
            EXPECT_EQ(UnprotectSecret(blob), "hunter22") << std::oct << c.found;
        struct stat st {};
        ASSERT_EQ(stat(keyPath().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.after) << std::oct << c.found;
    }
}

// A key file another user owns could have been planted: nothing opens with it, nothing is
// protected with it, and it is neither replaced nor changed.
TEST_F(SecretTest, KeyFileOwnedByAnotherUserIsTreatedAsDamaged) {
    if (geteuid() != 0) GTEST_SKIP() << "handing a file to another user needs root";
    const auto blob = ProtectSecret("hunter22");
    ASSERT_FALSE(blob.empty());
    const std::string key = testenv::ReadFileBytes(keyPath());
    constexpr uid_t kOther = 4242;
    ASSERT_EQ(chown(keyPath().c_str(), kOther, kOther), 0);
    ASSERT_EQ(chmod(keyPath().c_str(), 0644), 0);

    // Root can read the file whoever owns it, so these refusals come from the owner and not from a
    // failed read. The mode stays 0644 too, where a key file of the user's own would be cut to
    // 0600.
    EXPECT_FALSE(UnprotectSecret(blob));
    EXPECT_TRUE(ProtectSecret("x").empty());
    struct stat st {};
    ASSERT_EQ(stat(keyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOther);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(testenv::ReadFileBytes(keyPath()), key);

    // Handed back, the same key opens what it protected.
    ASSERT_EQ(chown(keyPath().c_str(), geteuid(), getegid()), 0);
    EXPECT_EQ(UnprotectSecret(blob), "hunter22");
}

// Threads that protect at once on a fresh profile must agree on one key.
TEST_F(SecretTest, ConcurrentFirstUseMakesOneKey) {
    // The outer vector has its full size before the threads start, so each thread writes its own
    // element and nothing is reallocated under them.
    std::vector<std::vector<uint8_t>> blobs(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < blobs.size(); ++i)
        threads.emplace_back([&, i] { blobs[i] = ProtectSecret("secret" + std::to_string(i)); });
    for (auto& t : threads) t.join();
    // If two threads had each kept a key of their own, the blobs sealed with the one that is not
    // in the file would fail to open here.
    for (size_t i = 0; i < blobs.size(); ++i)
        EXPECT_EQ(UnprotectSecret(blobs[i]), "secret" + std::to_string(i));
}

TEST_F(SecretTest, ClearTextReachesNoFile) {
    const std::string plain = "Pr0xy-Pässwörd!";
    auto blob = ProtectSecret(plain);
    plat::Hive& h = plat::Hive::Get(plat::HiveRoot::User);
    ASSERT_TRUE(h.SetBinary("Option\\Internet", "ProxyUserPassword", blob));
    EXPECT_EQ(UnprotectSecret(h.QueryValue("Option\\Internet", "ProxyUserPassword")->data), plain);
    int files = 0;
    // The walk starts at the root of the temporary home, so it covers the hive, the key and
    // whatever else was written. The file count keeps the search from passing on an empty tree.
    for (const auto& e : std::filesystem::recursive_directory_iterator(home_.Root())) {
        if (!e.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(testenv::ReadFileBytes(e.path().string()).find(plain), std::string::npos)
            << e.path();
    }
    EXPECT_GE(files, 2);  // the hive and the key at least
}

TEST_F(SecretTest, NoKeyCanBeMadeGivesNothing) {
    testenv::WriteFileBytes(home_.Path("blocker"), "a file, not a folder");
    // No folder can be made below a regular file, and that holds for root too, whom permission
    // bits would not stop.
    setenv("XDG_CONFIG_HOME", home_.Path("blocker").c_str(), 1);
    EXPECT_TRUE(ProtectSecret("hunter22").empty());
}
