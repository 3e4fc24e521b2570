#include "dialogs/core/ChartReset.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "data/DataFolder.h"
#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

namespace fs = std::filesystem;

namespace {

bool HasDbSuffix(const std::string& name) {
    if (name.size() < 3) return false;
    const std::string tail = name.substr(name.size() - 3);
    return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'd' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'b';
}

}  // namespace

int DeleteChartStores(const std::string& dataFolder) {
    int deleted = 0;
    const std::string root = plat::JoinPath(dataFolder, "stock_chart");
    for (const char* period : {"daily", "weekly", "monthly"}) {
        std::error_code ec;
        fs::directory_iterator it(fs::path(plat::JoinPath(root, period)), ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (!HasDbSuffix(it->path().filename().string())) continue;
            // status follows a link: a link to a folder counts as a folder and stays.
            std::error_code sec;
            if (fs::is_directory(it->path(), sec)) continue;
            std::error_code rec;
            if (fs::remove(it->path(), rec)) ++deleted;  // a link goes, not its target
            // The empty journal the store keeps beside the file goes with it.
            fs::remove(it->path().string() + "-journal", rec);
        }
    }
    return deleted;
}

int ResetAllCharts(CRegData& store) {
    if (MessageBoxYesNo(kResetChartsQuestion) != plat::kIdYes) return -1;
    // The configured folder, else the application-data folder (which the getter counts as 1).
    std::string folder;
    if (store.GetSaveFolderUnchecked(folder, CDataFolder::kPathBytes) == 0 || folder.empty())
        return -1;
    const int count = DeleteChartStores(folder);
    char text[96];
    std::snprintf(text, sizeof text, kResetChartsDone, count);
    MessageBoxOk(text);
    return count;
}
