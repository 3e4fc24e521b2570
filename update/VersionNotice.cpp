#include "update/VersionNotice.h"

#include <algorithm>
#include <mutex>

#include "data/DataMigration.h"
#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "doc/AppFlags.h"
#include "doc/IUpdateEngine.h"
#include "platform/Messages.h"

namespace {
// This program's version: the data version it writes is its own version number.
constexpr int kThisVersion = kDataVersion;
}  // namespace

const char kNewVersionQuestion[] =
    "【ミレル】の最新版がリリースされています\n今すぐダウンロードしますか？";

void NoticeNewVersion(CAppFlags& flags, CRegData& settings, IUpdateEngine& engine,
                      bool checkEnabled, const std::function<void()>& openHome) {
    // Workers may arrive together; the flag alone would let both ask.
    static std::mutex once;
    std::lock_guard<std::mutex> lock(once);
    if (flags.Has(appflag::kVersionChecked)) return;
    if (checkEnabled) {
        const int announced = settings.GetCheckVersion(kThisVersion);
        const int released = engine.FetchLatestVersion();  // 0 when the download failed
        if (released > std::max(announced, kThisVersion)) {
            if (MessageBoxYesNo(kNewVersionQuestion) == plat::kIdYes && openHome) openHome();
            settings.SetCheckVersion(released);
        }
    }
    flags.Set(appflag::kVersionChecked);
}
