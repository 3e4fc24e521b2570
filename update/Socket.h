// The HTTP client of the update: one URL at a time, fetched whole into memory (GET over http
// and https), through the configured proxy, answering a proxy's demand for credentials once.
//
// Contract:
// - Fetch returns the body length (> 0) on success, else 0. A success replaces the body; a
//   failure keeps the previous body and its length, except that a failure after the response
//   began to arrive resets the length to 0 (the body pointer stays).
// - A body is read whole or the fetch fails: a response longer than kMaxBody bytes fails
//   (kErrorBodyTooLarge), and so does one that ends before its declared length (libcurl's
//   CURLE_PARTIAL_FILE). The body is followed by a 0 byte. A 0-byte body fails.
// - The page arrives in a block of its own and becomes the body by trading places with the
//   previous one: nothing is copied after libcurl's write, and TakeBody hands the body on the
//   same way. The blocks stay for the next fetch until ReleaseBlocks gives them back (the
//   body with them).
// - One GET per fetch; on a 407 from the proxy, the stored proxy user name and password are
//   set (basic authentication) and the request is made once more; never a third time. The
//   handle keeps those credentials for its later fetches until the session closes.
// - The session (one libcurl easy handle) is opened by the first fetch, which reads the proxy
//   and time-out settings, and kept for the following ones. The first failed fetch of the
//   object's life closes it; later failures keep it (the failure latch).
// - TLS peers and host names are always verified; redirects are followed for http and https
//   only, at most kMaxRedirects of them.
//
// Threads: one thread fetches at a time. CloseSession may be called from any other thread at
// any moment: it only sets a request that the running transfer polls (at least once a second)
// and aborts on; the handle itself is cleaned up by the fetching thread (at its next fetch, or
// after the aborted one) or by the destructor, which runs once that thread is done.
//
// Nothing here shows a message; the proxy password is held only as long as it takes to hand it
// to libcurl, and never written to a log or a file.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Loads and initializes libcurl for the process (update/CurlLibrary.h); the first fetch does
// it too, so the program need not. Safe from any thread and to call again. False when the
// library cannot be loaded: then every fetch fails with kErrorNoHttpLibrary.
bool InitHttpClient();

class CSocket {
public:
    static constexpr int kMaxBody = 655360;  // 640 KiB
    static constexpr size_t kMaxUrl = 2047;  // longest URL accepted, in bytes
    static constexpr long kMaxRedirects = 10;

    CSocket();
    virtual ~CSocket();
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    int Fetch(const char* url);
    int Fetch(const std::string& url) { return Fetch(url.c_str()); }

    // Any thread: the running transfer (if any) aborts, and the next fetch opens a new session.
    void CloseSession();

    // Limits a whole transfer to this many seconds (0: no limit, the default), for fetches
    // run where no time-out timer watches them. Applies from the next fetch.
    void SetTransferTimeout(int seconds);

    // The latest successful body (null before the first one and after TakeBody) and its
    // length as the contract above keeps it.
    char* GetBody() { return hasBody_ ? body_.data() : nullptr; }
    const char* GetBody() const { return hasBody_ ? body_.data() : nullptr; }
    int GetLength() const { return length_; }
    std::string_view GetBodyView() const {
        return hasBody_ ? std::string_view(body_.data(), static_cast<size_t>(length_))
                        : std::string_view();
    }
    // Moves the latest body into `out` without copying it (out's old bytes become a block of
    // the client's); afterwards there is no body until the next success.
    void TakeBody(std::string& out);
    // After a run of fetches: gives back both blocks (room for kMaxBody bytes each) and the
    // body; the next fetch reserves its block again. On the fetching thread.
    void ReleaseBlocks();
    // The bytes the blocks hold room for, for tests.
    size_t BlockBytes() const { return body_.capacity() + receive_.capacity(); }
    const std::string& GetLastUrl() const { return lastUrl_; }
    bool HasFailed() const { return failureLatch_ != 0; }

    // Why the latest fetch failed, for logs and tests: a libcurl result code (0 after a
    // success), or one of the codes below.
    int GetLastError() const { return lastError_; }
    static constexpr int kErrorBadUrl = -1;  // null, empty, or longer than kMaxUrl
    static constexpr int kErrorNoProxyName = -2;
    static constexpr int kErrorEmptyBody = -3;
    static constexpr int kErrorNoSession = -4;
    static constexpr int kErrorProxyAuth = -5;      // a CONNECT answered 407 after the credentials
    static constexpr int kErrorBodyTooLarge = -6;   // more than kMaxBody bytes
    static constexpr int kErrorNoHttpLibrary = -7;  // libcurl could not be loaded

private:
    bool OpenSession();
    void DropSession();
    int Fail(int error, bool resetLength);

    void* handle_ = nullptr;  // CURL*, touched only by the fetching thread and the destructor
    std::atomic<bool> closeRequested_{false};
    std::atomic<bool> inFetch_{false};  // guards the one-thread-at-a-time rule in debug builds
    std::atomic<int> transferTimeout_{0};
    // Blocks that trade places at each success: the page arrives in receive_ (room for kMaxBody
    // bytes reserved by each fetch) while body_ still holds the last one.
    std::string body_;
    bool hasBody_ = false;
    int length_ = 0;
    int failureLatch_ = 0;
    int lastError_ = 0;
    std::string lastUrl_;
    std::string receive_;
};
