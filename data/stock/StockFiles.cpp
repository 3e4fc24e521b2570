// The files a stock keeps of its own in the data folder: the memo, the financial-statement
// file and the monthly file; their paths and the checks that set the stock's file marks.
#include "data/stock/Stock.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "data/universe/UserMarks.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/StockCode.h"

namespace {

// The file of a checked code in a folder; empty when either is missing. Only a code of four
// characters of 0-9 and A-Z enters a path, so a path never leaves its folder.
std::string StockFilePath(const std::string& folder, const std::string& code, char prefix,
                          const char* extension) {
    if (folder.empty() || !plat::IsCodeSafeForPath(code)) return {};
    return plat::JoinPath(folder, std::string(1, prefix) + code + extension);
}

plat::LocalTime ToLocalTime(std::filesystem::file_time_type t) {
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(t));
    const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &tt);
#else
    localtime_r(&tt, &tm);
#endif
    return plat::MakeLocalTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               tm.tm_sec);
}

}  // namespace

std::string StockEventFilePath(std::string_view code) {
    return StockFilePath(TheDataFolder().FilePath("event"), std::string(code), 'e', ".csv");
}

std::string CStock::GetujiFilePath() const {
    std::string folder;
    // A configured folder of monthly reports replaces the data folder's own.
    if (TheRegData().GetGetujiCSVFolder(folder, 260) <= 1 || folder.empty())
        folder = TheDataFolder().FilePath("getuji");
    return StockFilePath(folder, code, 'g', ".csv");
}

std::string CStock::MemoFilePath() const {
    return StockFilePath(TheDataFolder().FilePath("memo"), code, 'm', ".txt");
}

std::string CStock::ZaimuFilePath() const {
    return StockFilePath(TheDataFolder().FilePath("zaimu"), code, 'z', ".csv");
}

// 1 when the file is a readable file with content. An empty file is deleted; a missing or
// empty file clears its flag (when one is given) and marks the user-mark file.
int CStock::CheckFile(const std::string& path, uint32_t flag, plat::LocalTime* lastWrite) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_regular_file(p, ec)) {
        const auto size = fs::file_size(p, ec);
        std::ifstream in(p, std::ios::binary);
        if (in && !ec && size != 0) {
            if (lastWrite) {
                const auto t = fs::last_write_time(p, ec);
                if (!ec) *lastWrite = ToLocalTime(t);
            }
            return 1;
        }
        if (in && !ec && size == 0) {
            in.close();
            fs::remove(p, ec);
        }
    }
    if (flag == StockFlag::kHasMemo) {
        ClearFlags(StockFlag::kHasMemo);
        MarkUserMarksDirty(UserMarkFile::Memo);
    } else if (flag == StockFlag::kHasZaimu) {
        SetHasZaimu(false, true);
    }
    return 0;
}

int CStock::CheckMemoFile(plat::LocalTime* lastWrite) {
    if (code.size() != 4 || !HasFlag(StockFlag::kHasMemo)) return 0;
    const std::string path = MemoFilePath();
    return path.empty() ? 0 : CheckFile(path, StockFlag::kHasMemo, lastWrite);
}

int CStock::CheckZaimuFile() {
    if (code.size() != 4 || !HasFlag(StockFlag::kHasZaimu)) return 0;
    const std::string path = ZaimuFilePath();
    return path.empty() ? 0 : CheckFile(path, StockFlag::kHasZaimu, nullptr);
}

int CStock::LacksZaimu() {
    return CheckZaimuFile() == 0 && funda.HasUserOverride() ? 1 : 0;
}
