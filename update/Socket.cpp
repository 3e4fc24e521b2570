#include "update/Socket.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <mutex>
#include <new>

#include "data/settings/RegData.h"
#include "update/CurlLibrary.h"

namespace {

constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36";

// Proxy names and credentials are read into this many bytes, terminator included.
constexpr size_t kSettingBytes = 261;

CURL* Easy(void* handle) {
    return static_cast<CURL*>(handle);
}

// The request time-out of the settings, as the options page bounds it.
long StockTimeSeconds() {
    return std::clamp(TheRegData().GetStockTime(60), 15, 150);
}

// A text that must not outlive its use: wiped when it goes.
struct WipedText {
    std::string text;
    ~WipedText() {
        if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    }
};

// Marks the object as in use by one fetching thread for the length of a fetch.
class FetchScope {
public:
    explicit FetchScope(std::atomic<bool>& flag) : flag_(flag) {
        [[maybe_unused]] bool wasInUse = flag_.exchange(true);
        assert(!wasInUse && "one CSocket is fetched by one thread at a time");
    }
    ~FetchScope() { flag_.store(false); }

private:
    std::atomic<bool>& flag_;
};

// What one fetch receives: the write and progress callbacks' state.
struct Transfer {
    std::string* buffer = nullptr;  // empty, with room for CSocket::kMaxBody bytes
    const std::atomic<bool>* closeRequested = nullptr;
    size_t received = 0;  // bytes the server sent for the body, kept or not
    bool cut = false;     // more arrived than the buffer holds: the rest was refused

    void Restart() {
        buffer->clear();
        received = 0;
        cut = false;
    }
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t total = size * count;
    t->received += total;
    size_t room = static_cast<size_t>(CSocket::kMaxBody) - t->buffer->size();
    size_t take = std::min(total, room);
    t->buffer->append(data, take);  // within the room reserved: never allocates
    if (take < total) {
        // The rest is not wanted: end the transfer here rather than drain it.
        t->cut = true;
        return 0;
    }
    return total;
}

// Called about once a second even while nothing arrives: a close asked for from another
// thread aborts the transfer here.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->closeRequested->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

bool InitHttpClient() {
    return Curl() != nullptr;
}

CSocket::CSocket() = default;

CSocket::~CSocket() {
    DropSession();
}

void CSocket::TakeBody(std::string& out) {
    out.swap(body_);
    body_.clear();
    hasBody_ = false;
    length_ = 0;
}

void CSocket::ReleaseBlocks() {
    std::string().swap(body_);
    std::string().swap(receive_);
    hasBody_ = false;
    length_ = 0;
}

void CSocket::CloseSession() {
    closeRequested_.store(true);
}

void CSocket::SetTransferTimeout(int seconds) {
    transferTimeout_.store(std::max(seconds, 0));
}

void CSocket::DropSession() {
    // A handle was made by the loaded library.
    if (handle_) Curl()->easyCleanup(Easy(handle_));
    handle_ = nullptr;
}

bool CSocket::OpenSession() {
    CRegData& reg = TheRegData();
    std::string proxy;
    int port = 0;
    bool useProxy = reg.GetProxy() != 0;
    if (useProxy) {
        std::string name;
        if (reg.GetProxyName(name, kSettingBytes) <= 1) {
            // An empty (or unreadable) name: nothing to connect to.
            lastError_ = kErrorNoProxyName;
            return false;
        }
        port = reg.GetProxyPort();
        proxy = name + ":" + std::to_string(port);
    }
    long waitSeconds = 2 * StockTimeSeconds();

    const CurlLibrary& curl = *Curl();  // Fetch made sure it is loaded
    CURL* h = curl.easyInit();
    if (!h) {
        lastError_ = kErrorNoSession;
        return false;
    }
    bool ok = curl.easySetopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              // The frame's time-out timer (Time seconds) fires before these.
              curl.easySetopt(h, CURLOPT_CONNECTTIMEOUT, waitSeconds) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_LOW_SPEED_TIME, waitSeconds) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress) == CURLE_OK &&
              curl.easySetopt(h, CURLOPT_WRITEFUNCTION, &OnWrite) == CURLE_OK;
    if (ok && useProxy) {
        // The named proxy for every host; without one, libcurl takes the environment's
        // proxies, which stand in for the system's settings.
        ok = curl.easySetopt(h, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK &&
             curl.easySetopt(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP)) == CURLE_OK &&
             curl.easySetopt(h, CURLOPT_NOPROXY, "") == CURLE_OK;
    }
    if (!ok) {
        curl.easyCleanup(h);
        lastError_ = kErrorNoSession;
        return false;
    }
    handle_ = h;
    return true;
}

int CSocket::Fail(int error, bool resetLength) {
    lastError_ = error;
    if (resetLength) length_ = 0;
    if (failureLatch_ == 0) {
        failureLatch_ = 1;
        DropSession();
    }
    return 0;
}

int CSocket::Fetch(const char* url) {
    FetchScope scope(inFetch_);
    lastUrl_ = url ? url : "";
    if (lastUrl_.empty() || lastUrl_.size() > kMaxUrl) return Fail(kErrorBadUrl, false);
    const CurlLibrary* curl = Curl();
    if (!curl) return Fail(kErrorNoHttpLibrary, false);

    // A close requested while no transfer ran: this fetch starts a new session.
    if (closeRequested_.exchange(false)) DropSession();
    // The room for the longest body, so that the write callback never allocates (a block
    // handed out by TakeBody may come back smaller).
    receive_.clear();
    try {
        receive_.reserve(kMaxBody);
    } catch (const std::bad_alloc&) {
        return Fail(CURLE_OUT_OF_MEMORY, false);
    }
    if (!handle_ && !OpenSession()) return Fail(lastError_, false);

    CURL* h = Easy(handle_);
    Transfer t;
    t.buffer = &receive_;
    t.closeRequested = &closeRequested_;
    curl->easySetopt(h, CURLOPT_URL, lastUrl_.c_str());
    curl->easySetopt(h, CURLOPT_HTTPGET, 1L);
    curl->easySetopt(h, CURLOPT_WRITEDATA, &t);
    curl->easySetopt(h, CURLOPT_XFERINFODATA, &t);
    curl->easySetopt(h, CURLOPT_TIMEOUT, static_cast<long>(transferTimeout_.load()));

    CURLcode rc = curl->easyPerform(h);
    long status = 0, connectStatus = 0;
    curl->easyGetinfo(h, CURLINFO_RESPONSE_CODE, &status);
    curl->easyGetinfo(h, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    bool authFailed = false;
    if (rc != CURLE_ABORTED_BY_CALLBACK && (status == 407 || connectStatus == 407)) {
        // The proxy wants credentials: the stored ones, once.
        std::string user;
        WipedText password;
        CRegData& reg = TheRegData();
        if (reg.GetProxyUserName(user, kSettingBytes) == 0 ||
            reg.GetProxyUserPassword(password.text, kSettingBytes) == 0 ||
            curl->easySetopt(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC)) != CURLE_OK ||
            curl->easySetopt(h, CURLOPT_PROXYUSERNAME, user.c_str()) != CURLE_OK ||
            curl->easySetopt(h, CURLOPT_PROXYPASSWORD, password.text.c_str()) != CURLE_OK) {
            authFailed = true;
        } else {
            t.Restart();
            rc = curl->easyPerform(h);
            connectStatus = 0;
            curl->easyGetinfo(h, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
            // A tunnel still refused has no body to give; a plain request's 407 page is the body.
            if (rc != CURLE_OK && connectStatus == 407) authFailed = true;
        }
    }

    bool closeNow = closeRequested_.exchange(false);
    bool done = rc == CURLE_OK;
    bool readingStarted = done || t.received > 0;
    int result;
    if (authFailed) {
        result = Fail(kErrorProxyAuth, false);
    } else if (t.cut) {
        // Whatever the page is, its end is missing: a reader would take the cut for the whole.
        result = Fail(kErrorBodyTooLarge, true);
    } else if (!done) {
        result = Fail(rc, readingStarted);
    } else if (receive_.empty()) {
        result = Fail(kErrorEmptyBody, true);
    } else {
        // The block received into becomes the body, and the previous body's block receives
        // the next page: no page is copied or allocated here.
        body_.swap(receive_);
        hasBody_ = true;
        length_ = static_cast<int>(body_.size());
        lastError_ = 0;
        result = length_;
    }
    // The transfer is over, so its handle can go now if a close was asked for meanwhile.
    if (closeNow) DropSession();
    return result;
}
