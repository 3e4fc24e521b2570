#include "data/DataMigration.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace {

// The name ends in ".db", in any case, as the old system's file search matched it.
bool IsStoreName(std::string_view name) {
    if (name.size() < 3) return false;
    std::string_view ext = name.substr(name.size() - 3);
    return ext[0] == '.' && (ext[1] == 'd' || ext[1] == 'D') && (ext[2] == 'b' || ext[2] == 'B');
}

}  // namespace

int DeleteOldChartStores(const std::string& dataFolder) {
    int deleted = 0;
    for (const char* period : {"daily", "weekly", "monthly"}) {
        const fs::path folder = plat::JoinPath(plat::JoinPath(dataFolder, "stock_chart"), period);
        std::error_code ec;
        fs::directory_iterator it(folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            // symlink_status: a link is never followed, whatever it points to.
            std::error_code sec;
            if (!fs::is_regular_file(it->symlink_status(sec)) || sec) continue;
            if (!IsStoreName(it->path().filename().string())) continue;
            std::error_code rec;
            if (fs::remove(it->path(), rec)) ++deleted;
            // The empty journal the store keeps beside the file goes with it.
            fs::remove(it->path().string() + "-journal", rec);
        }
    }
    return deleted;
}

int MigrateDataVersion(CRegData& settings) {
    const int stored = settings.GetVersion(kDataVersion);
    if (stored == kDataVersion) return kDataVersion;
    std::string folder;
    if (stored <= kLastOldChartVersion &&
        settings.GetSaveFolderUnchecked(folder, CDataFolder::kPathBytes) > 1)
        DeleteOldChartStores(folder);
    settings.SetVersion(kDataVersion);
    return kDataVersion;
}
