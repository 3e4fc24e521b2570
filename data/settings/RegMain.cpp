#include "data/settings/RegMain.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/Cp932.h"
#include "platform/DefaultBrowser.h"
#include "platform/Folders.h"
#include "platform/Hive.h"
#include "platform/Secret.h"

namespace {

constexpr const char* kRootPrefix = "SoftWare\\vantrel soft\\";

plat::Hive& UserHive() {
    return plat::Hive::Get(plat::HiveRoot::User);
}

size_t TextBytes(std::string_view text) {
    return plat::Cp932Length(text) + 1;
}

int PutIfFits(const std::string& text, std::string& out, size_t size) {
    if (text.empty() || TextBytes(text) > size) return 0;
    out = text;
    return 1;
}

// Every opening of a root in the process has its own number.
std::atomic<uint64_t> g_rootOpenings{0};

}  // namespace

CRegMain::~CRegMain() {
    Close();
}

int CRegMain::Open(const char* name) {
    root_.clear();
    if (!name || !*name) return 0;
    std::string root = std::string(kRootPrefix) + name;
    if (UserHive().CreateKey(root)) {
        root_ = root;
        rootOpening_ = ++g_rootOpenings;
    }
    return IsOpen() ? 1 : 0;
}

void CRegMain::Close() {
    root_.clear();
}

std::optional<CRegMain::ValuesMark> CRegMain::Mark() const {
    if (!IsOpen()) return std::nullopt;
    plat::Hive& hive = UserHive();
    const std::optional<plat::Hive::Mark> committed = hive.CommitMark();
    if (!committed) return std::nullopt;
    return ValuesMark{&hive, rootOpening_, *committed};
}

std::string CRegMain::KeyOf(std::string_view subkey) const {
    std::string key = root_;
    if (!subkey.empty()) {
        key += '\\';
        key += subkey;
    }
    return key;
}

bool CRegMain::OpenSubkey(const std::string& key) {
    if (!IsOpen()) return false;
    auto& hive = UserHive();
    return hive.KeyExists(key) || hive.CreateKey(key);
}

namespace {

// Any four bytes read as the number, whatever their type, as the registry's reader takes them.
// A text never does: it is kept without the registry's terminator, and its characters are no
// number anyway.
std::optional<int> DwordOf(const std::optional<plat::HiveValue>& value) {
    if (!value || value->type == plat::HiveType::Sz || value->data.size() != 4) return {};
    const auto& d = value->data;
    const uint32_t v =
        uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24;
    return static_cast<int>(v);
}

}  // namespace

std::optional<int> CRegMain::FindDword(std::string_view subkey, std::string_view name) {
    if (!IsOpen()) return {};
    return DwordOf(UserHive().QueryValue(KeyOf(subkey), name));
}

int CRegMain::GetDword(std::string_view subkey, std::string_view name, int& out, int def) {
    if (!IsOpen()) return 0;
    std::string key = KeyOf(subkey);
    auto& hive = UserHive();
    // A value is found first: the hive never holds a value without its key, so a value read
    // means the subkey is there, and only a value that is missing opens (creates) it. One that
    // could not be read may well be stored: the default must not replace it.
    const plat::HiveRead read = hive.ReadValue(key, name);
    if (read.failed) return 0;
    if (const std::optional<int> stored = DwordOf(read.value)) {
        out = *stored;
        return 1;
    }
    if (!OpenSubkey(key)) return 0;
    if (!hive.SetDword(key, name, static_cast<uint32_t>(def))) return 0;
    out = def;
    return 1;
}

int CRegMain::GetString(std::string_view subkey, std::string_view name, std::string& out,
                        size_t size, const char* def) {
    if (!IsOpen()) return 0;
    std::string key = KeyOf(subkey);
    auto& hive = UserHive();
    // Found first, as in GetDword.
    plat::HiveRead read = hive.ReadValue(key, name);
    if (read.failed) return 0;
    const std::optional<plat::HiveValue>& value = read.value;
    if (value && value->type == plat::HiveType::Sz) {
        std::string text(value->data.begin(), value->data.end());
        size_t bytes = TextBytes(text);
        // A text that does not fit is left as stored: the caller gets nothing.
        if (bytes > size) return 0;
        out = std::move(text);
        return static_cast<int>(bytes);
    }
    if (!OpenSubkey(key)) return 0;
    if (!def) return 0;
    if (!hive.SetString(key, name, def)) return 0;
    size_t bytes = TextBytes(def);
    if (bytes > size) return 0;
    out = def;
    return static_cast<int>(bytes);
}

int CRegMain::SetDword(std::string_view subkey, std::string_view name, int value) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    return UserHive().SetDword(key, name, static_cast<uint32_t>(value)) ? 1 : 0;
}

int CRegMain::SetString(std::string_view subkey, std::string_view name, std::string_view text) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    return UserHive().SetString(key, name, text) ? 1 : 0;
}

int CRegMain::GetProtected(std::string_view subkey, std::string_view name, std::string& out,
                           size_t size) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    auto& hive = UserHive();
    const plat::HiveRead read = hive.ReadValue(key, name);
    // A password that could not be read is not replaced by the empty one.
    if (read.failed) return 0;
    const std::optional<plat::HiveValue>& value = read.value;
    std::string text;
    if (!value) {
        // No password: stored as empty data, which holds nothing to protect.
        if (!hive.SetBinary(key, name, {})) return 0;
    } else if (value->type == plat::HiveType::Binary) {
        if (!value->data.empty()) {
            auto plain = plat::UnprotectSecret(value->data);
            if (!plain) return 0;
            text = std::move(*plain);
        }
    } else if (value->type == plat::HiveType::Sz) {
        // Kept in clear by an earlier version; replaced by the protected form when next saved.
        text.assign(value->data.begin(), value->data.end());
    } else {
        return 0;
    }
    size_t bytes = TextBytes(text);
    if (bytes > size) return 0;
    out = std::move(text);
    return static_cast<int>(bytes);
}

int CRegMain::SetProtected(std::string_view subkey, std::string_view name, std::string_view text) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    std::vector<uint8_t> data;
    if (!text.empty()) {
        data = plat::ProtectSecret(text);
        // Without protection nothing is written: the password is never stored in clear.
        if (data.empty()) return 0;
    }
    auto& hive = UserHive();
    if (!hive.SetBinary(key, name, data)) return 0;
    // The value it replaced may be the clear text of an earlier version: it stays in the log
    // until a checkpoint. Should another process keep the checkpoint from finishing, the next
    // one (at the latest when the hive is closed) removes it; the new value is stored either way.
    hive.Checkpoint();
    return 1;
}

int CRegMain::GetAppDataFolder(std::string& out, size_t /*size*/) {
    out = plat::AppDataFolder();
    return 1;
}

int CRegMain::GetDocumentFolder(std::string& out, size_t /*size*/) {
    auto folder = plat::DocumentsFolder();
    if (!folder || folder->empty()) return 0;
    out = *folder;
    return 1;
}

int CRegMain::GetInstallFolder(std::string& out, size_t /*size*/) {
    auto value =
        plat::Hive::Get(plat::HiveRoot::Machine).QueryValue(kUninstallKey, "UninstallString");
    if (value && value->type == plat::HiveType::Sz && !value->data.empty()) {
        std::string folder = InstallFolderFromUninstallString(std::string_view(
            reinterpret_cast<const char*>(value->data.data()), value->data.size()));
        if (!folder.empty()) {
            out = folder;
            return 1;
        }
    }
    // Not installed by the setup program: the shipped files beside the running program.
    std::string folder = plat::DefaultResourceFolder();
    if (folder.empty()) return 0;
    out = folder;
    return 1;
}

int CRegMain::GetBrowserPath(std::string& out, size_t size) {
    auto program = plat::BrowserFromMimeapps();
    return program ? PutIfFits(*program, out, size) : 0;
}

int CRegMain::GetBrowserPathByClass(std::string& out, size_t size) {
    auto program = plat::BrowserFromXdgSettings();
    return program ? PutIfFits(*program, out, size) : 0;
}

std::string InstallFolderFromUninstallString(std::string_view text) {
    bool quoted = !text.empty() && text[0] == '"';
    size_t cut = text.rfind('\\');
    if (cut == std::string_view::npos) {
        std::string_view program = text;
        if (quoted) {
            program = text.substr(0, text.find('"', 1));
        } else {
            program = text.substr(0, text.find(' '));
        }
        cut = program.rfind('/');
    }
    std::string_view folder = cut == std::string_view::npos ? text : text.substr(0, cut);
    if (!folder.empty() && folder[0] == '"') folder.remove_prefix(1);
    return std::string(folder);
}
