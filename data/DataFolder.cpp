/*
 * Resolves the folder that data paths are built from. Path and FilePath go through Get and turn
 * its 0 into an empty string, so their callers test for emptiness and never see the missing folder
 * that Get leaves in out. The registered pointer is atomic and independent of the mutex guarding
 * the cache.
 */
#include "data/DataFolder.h"

#include "data/settings/RegData.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"

namespace {
std::atomic<CDataFolder*> g_registered{nullptr};
}  // namespace

int CDataFolder::Get(std::string& out, size_t size) const {
    if (!fixed_.empty()) {
        out = fixed_;
        // The terminator is counted: a fixed folder of 4 CP932 bytes gives 5.
        return plat::IsDirectory(fixed_) ? static_cast<int>(plat::Cp932Length(fixed_) + 1) : 0;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (cached_.size() >= 2) {
        out = cached_;
        if (plat::PathExists(cached_)) return static_cast<int>(plat::Cp932Length(cached_) + 1);
    } else {
        std::string folder;
        const int bytes = settings_.GetSaveFolderSetting(folder, size);
        if (bytes > 0 && plat::PathExists(folder)) {
            cached_ = folder;
            out = std::move(folder);
            return bytes;
        }
    }
    std::string appData;
    settings_.GetAppDataFolder(appData, size);
    out = appData;
    if (!plat::PathExists(appData)) return 0;
    if (cached_.size() < 2) cached_ = std::move(appData);
    return 1;
}

std::string CDataFolder::Path() const {
    std::string folder;
    if (Get(folder) <= 0) folder.clear();
    return folder;
}

std::string CDataFolder::FilePath(std::string_view name) const {
    const std::string folder = Path();
    return folder.empty() ? std::string() : plat::JoinPath(folder, name);
}

void CDataFolder::Forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    cached_.clear();
}

CDataFolder& TheDataFolder() {
    if (CDataFolder* folder = g_registered.load()) return *folder;
    return TheRegData().DataFolder();
}

void RegisterDataFolder(CDataFolder* folder) {
    g_registered.store(folder);
}

void UnregisterDataFolder(CDataFolder* folder) {
    // Clears the pointer only while it still equals folder.
    g_registered.compare_exchange_strong(folder, nullptr);
}

bool IsFolderPathTooLong(std::string_view folder) {
    return plat::Cp932Length(folder) >= kFolderPathLimit;
}
