#include "platform/Secret.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "platform/Hive.h"

namespace plat {
namespace {

// Layout of a protected blob: version byte, nonce, cipher text, tag. The version byte is
// authenticated too, so that a later format cannot be passed off as this one.
constexpr uint8_t kVersion = 1;
constexpr size_t kKeyLen = 32, kNonceLen = 12, kTagLen = 16;
constexpr size_t kOverhead = 1 + kNonceLen + kTagLen;

using Key = std::array<uint8_t, kKeyLen>;

// Wipes the key from memory when it goes out of scope.
struct KeyHolder {
    Key key{};
    ~KeyHolder() { OPENSSL_cleanse(key.data(), key.size()); }
};

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

std::string KeyPath() {
    return Hive::HiveFolder() + "/secret.key";
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

enum class ReadResult { Ok, Missing, Bad };

ReadResult ReadKey(const std::string& path, Key& key) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Bad;
    struct stat st {};
    // A key another user owns could have been planted to learn the secret: it is as good as
    // damaged, and nothing here changes or replaces it.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              st.st_size == static_cast<off_t>(kKeyLen);
    // A key others may read (copied in, or made by hand) is closed to them before it is used.
    if (ok && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    size_t got = 0;
    while (ok && got < kKeyLen) {
        ssize_t r = ::read(fd, key.data() + got, kKeyLen - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) ok = false;
        if (r > 0) got += static_cast<size_t>(r);
    }
    ::close(fd);
    return ok ? ReadResult::Ok : ReadResult::Bad;
}

// Makes a new key file. It is written under a temporary name that mkstemp creates with mode
// 0600 whatever the umask, so the key is never readable by others, and it appears under its
// own name only complete, by link(), which never replaces a key another thread or process
// made meanwhile: the first key made is the one everybody uses.
bool CreateKeyFile(const std::string& folder, const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;

    KeyHolder k;
    if (RAND_bytes(k.key.data(), static_cast<int>(k.key.size())) != 1) return false;
    std::string tmp = folder + "/.secret.key.XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok =
        ::fchmod(fd, 0600) == 0 && WriteAll(fd, k.key.data(), k.key.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false;
    ::unlink(tmp.c_str());
    if (!ok) return false;
    // Losing the key would lose the secret, so its directory entry is made durable too.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool LoadKey(Key& key, bool create) {
    const std::string path = KeyPath();
    ReadResult r = ReadKey(path, key);
    if (r == ReadResult::Missing && create && CreateKeyFile(Hive::HiveFolder(), path))
        r = ReadKey(path, key);
    return r == ReadResult::Ok;
}

}  // namespace

std::vector<uint8_t> ProtectSecret(std::string_view plain) {
    KeyHolder k;
    if (!LoadKey(k.key, true)) return {};
    std::vector<uint8_t> out(kOverhead + plain.size());
    out[0] = kVersion;
    uint8_t* nonce = out.data() + 1;
    uint8_t* cipher = nonce + kNonceLen;
    uint8_t* tag = cipher + plain.size();
    if (RAND_bytes(nonce, static_cast<int>(kNonceLen)) != 1) return {};

    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k.key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, out.data(), 1) == 1 &&
        EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const uint8_t*>(plain.data()),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), cipher + len, &len) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, tag) == 1;
    if (!ok) return {};
    return out;
}

std::optional<std::string> UnprotectSecret(const std::vector<uint8_t>& data) {
    if (data.size() < kOverhead || data[0] != kVersion) return std::nullopt;
    KeyHolder k;
    // Reading never makes a key: without one there is nothing it could open.
    if (!LoadKey(k.key, false)) return std::nullopt;
    const uint8_t* nonce = data.data() + 1;
    const uint8_t* cipher = nonce + kNonceLen;
    const size_t n = data.size() - kOverhead;
    std::vector<uint8_t> tag(cipher + n, cipher + n + kTagLen);
    std::string plain(n, '\0');

    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k.key.data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, data.data(), 1) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<uint8_t*>(plain.data()), &len, cipher,
                          static_cast<int>(n)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) == 1 &&
        // The tag check: altered data or another key fails here.
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<uint8_t*>(plain.data()) + len, &len) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

}  // namespace plat
