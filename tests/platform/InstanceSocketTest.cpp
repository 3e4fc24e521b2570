/*
 * Runs real listeners on Unix sockets inside a temporary home and checks which requests, peers and
 * folders lead to the raise callback. A test builds an InstanceSocket, sends to it through
 * SendRaiseRequest or as raw bytes through SendRaw, and then reads the shared counter raised_. The
 * counter is read as soon as the sender returns, so the tests depend on the callback having run
 * before the answer goes out.
 */
#include "platform/InstanceSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestEnv.h"

namespace {

class InstanceSocketTest : public testenv::TempHomeTest {
protected:
    // Mode 0700 matters: a folder open to others is turned down by listener and sender alike. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(::mkdir(folder_.c_str(), 0700), 0); }

    std::string SocketPath() const { return folder_ + "/" + plat::kInstanceSocketName; }

    // Connects, sends bytes, ends the sending side and returns all the listener answered.
    std::string SendRaw(const std::string& bytes, bool refusedPeer = false) const {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, SocketPath().c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        // A listener that refuses the peer may close before the bytes are sent.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // MSG_NOSIGNAL turns a send to a closed peer into a return of -1, where SIGPIPE would end
        // the whole test program. With refusedPeer that -1 is acceptable, so the count is not
        // checked.
        if (!refusedPeer) {
            EXPECT_EQ(sent, static_cast<ssize_t>(bytes.size()));
        }
        ::shutdown(fd, SHUT_WR);
        // The half-close gives the listener an end of input, so even an empty or unterminated
        // request is complete. Reading stops at 0 (closed) or -1 (for instance a reset), and both
        // leave the answer empty if nothing came before.
        std::string answer;
        char buf[64];
        ssize_t n;
        while ((n = ::recv(fd, buf, sizeof(buf), 0)) > 0) answer.append(buf, n);
        ::close(fd);
        return answer;
    }

    const std::string folder_ = home_.Path("sockets");
    // Atomic because the callback runs on another thread while the test is blocked in its send.
    std::atomic<int> raised_{0};
    std::function<void()> count_ = [this] { ++raised_; };
};

}  // namespace

TEST_F(InstanceSocketTest, RaiseRequestReachesTheCallbackAndIsAnswered) {
    plat::InstanceSocket listener(folder_, count_, ::geteuid());
    ASSERT_TRUE(listener.Listening()) << listener.Error();
    EXPECT_EQ(listener.SocketPath(), SocketPath());

    EXPECT_TRUE(plat::SendRaiseRequest(folder_));
    EXPECT_EQ(raised_, 1);
    // The same request as raw bytes, which also pins down the exact answer on the wire.
    EXPECT_EQ(SendRaw(plat::kRaiseRequest), "ok\n");
    EXPECT_EQ(raised_, 2);
}

TEST_F(InstanceSocketTest, AnyOtherRequestIsClosedUnanswered) {
    plat::InstanceSocket listener(folder_, count_, ::geteuid());
    ASSERT_TRUE(listener.Listening()) << listener.Error();
    // Near misses in length, case, line ending and surrounding bytes. The explicit length 7 keeps
    // the zero byte (5 letters, the zero, the newline); without it the string would stop at
    // "raise" and repeat the second entry.
    const std::vector<std::string> requests = {"",
                                               "raise",
                                               "rais\n",
                                               "RAISE\n",
                                               "raise\r\n",
                                               " raise\n",
                                               "raise\nmore",
                                               "quit\n",
                                               std::string("raise\0\n", 7),
                                               std::string(4096, 'x')};
    for (const auto& r : requests) {
        SCOPED_TRACE(r);
        EXPECT_EQ(SendRaw(r), "");
    }
    // The listener handles one peer at a time, so every request above was judged before this
    // one; it alone raised.
    EXPECT_TRUE(plat::SendRaiseRequest(folder_));
    EXPECT_EQ(raised_, 1);
}

TEST_F(InstanceSocketTest, PeerOfAnotherUserIsRefused) {
    // The listener here accepts only another user, so this process is the stranger.
    plat::InstanceSocket listener(folder_, count_, ::geteuid() + 1);
    // The user id limits who may connect, not who may listen, so starting still succeeds in a
    // folder owned by this process.
    ASSERT_TRUE(listener.Listening()) << listener.Error();
    EXPECT_FALSE(plat::SendRaiseRequest(folder_));
    EXPECT_EQ(SendRaw(plat::kRaiseRequest, true), "");
    EXPECT_EQ(raised_, 0);
}

TEST_F(InstanceSocketTest, StaleSocketIsReplacedAndALiveOneKept) {
    // A socket file bound once and never served, as a crashed instance leaves it.
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, SocketPath().c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    // Closing a bound descriptor leaves its file behind, and a connect to it is refused. The file
    // alone is therefore no sign of a running instance.
    ASSERT_TRUE(std::filesystem::exists(SocketPath()));
    EXPECT_FALSE(plat::SendRaiseRequest(folder_));

    {
        plat::InstanceSocket first(folder_, count_, ::geteuid());
        ASSERT_TRUE(first.Listening()) << first.Error();

        // A second listener does not take the name from a live one.
        std::atomic<int> secondRaised{0};
        // Its own counter shows which of the two listeners a request reached.
        plat::InstanceSocket second(
            folder_, [&] { ++secondRaised; }, ::geteuid());
        EXPECT_FALSE(second.Listening());
        EXPECT_NE(second.Error().find("another instance"), std::string::npos) << second.Error();

        // The second listener is still in scope, so this also checks that its failed start left
        // the first one's socket file in place.
        EXPECT_TRUE(plat::SendRaiseRequest(folder_));
        EXPECT_EQ(raised_, 1);
        EXPECT_EQ(secondRaised, 0);
    }
    // A clean shutdown removes the socket; then no one answers.
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    EXPECT_FALSE(plat::SendRaiseRequest(folder_, std::chrono::milliseconds(200)));
}

TEST_F(InstanceSocketTest, FolderMustBeOursAndPrivate) {
    // Created when missing, with mode 0700.
    const std::string made = home_.Path("made");
    EXPECT_TRUE(plat::EnsurePrivateFolder(made));
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    // The mask drops the file type but keeps the set-id and sticky bits: 040700 & 07777 gives
    // 0700.
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    const std::string open = home_.Path("open");
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // mkdir's mode is cut by the umask, so only chmod gives exactly 0755 everywhere.
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    // The target is a valid private folder, so a refusal can only come from the link itself.
    const std::string link = home_.Path("link");
    ASSERT_EQ(::symlink(folder_.c_str(), link.c_str()), 0);
    const std::string file = home_.Path("file");
    testenv::WriteFileBytes(file, "x");

    struct Case {
        const char* name;
        std::string folder;
        const char* error;
    };
    for (const Case& c : {Case{"group and others may enter", open, "open to others"},
                          Case{"a link to a private folder", link, "not a folder"},
                          Case{"a file", file, "not a folder"},
                          Case{"a relative path", "run", "not an absolute folder"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(plat::EnsurePrivateFolder(c.folder, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        plat::InstanceSocket listener(c.folder, count_, ::geteuid());
        EXPECT_FALSE(listener.Listening());
        // The constructor must fail for the same reason as the plain folder check, with the same
        // text.
        EXPECT_EQ(listener.Error(), error);
        // For the link this looks through to folder_, so a socket created behind it would be
        // noticed.
        EXPECT_FALSE(std::filesystem::exists(c.folder + "/" + plat::kInstanceSocketName));
    }

    // A request is not sent through an open folder either, even to a listener there.
    plat::InstanceSocket listener(folder_, count_, ::geteuid());
    ASSERT_TRUE(listener.Listening());
    // Changed only once the listener is up, so the refusal below comes from the sender's own check
    // of the folder.
    ASSERT_EQ(::chmod(folder_.c_str(), 0750), 0);
    EXPECT_FALSE(plat::SendRaiseRequest(folder_));
    EXPECT_EQ(raised_, 0);
    // Restored before the listener goes out of scope, so that its shutdown finds a private folder
    // again.
    ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
}

TEST_F(InstanceSocketTest, DefaultFolderIsUnderTheRuntimeFolder) {
    const std::string runtime = home_.Path("xdg-run");
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    // Must be set before the default folder is asked for. Only the runtime folder exists at this
    // point; the listener has to create the subfolder itself.
    testenv::ScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(plat::InstanceSocketFolder(), runtime + "/mirel");

    plat::InstanceSocket listener(count_);
    ASSERT_TRUE(listener.Listening()) << listener.Error();
    EXPECT_EQ(listener.SocketPath(), runtime + "/mirel/" + plat::kInstanceSocketName);
    EXPECT_TRUE(plat::SendRaiseRequest());
    EXPECT_EQ(raised_, 1);
}
