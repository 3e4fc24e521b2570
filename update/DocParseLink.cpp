/*
 * Looks up the home page address of an equity on the stock site, and shows a message box when the
 * fetch fails or the page holds no address. url is written only on success; the stock itself is
 * only read.
 */
#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "update/DocParse.h"
#include "update/MakerFiles.h"

namespace {

constexpr const char* kNoHomePage = "ホームページに接続できませんでした";

}  // namespace

bool CDocParseLink::FetchHomePageUrl(const CStock* stock, std::string& url) {
    if (!stock) return false;
    const Subject subject = Snapshot(*stock);
    if (!IsEquityCode(subject.quote.code) || subject.quote.market > StockMarket::kLastTraded) {
        return false;
    }
    ClearAbort();
    // The lookup runs on the UI thread: a hung site must not hold it past the time-out.
    Fetcher().SetTimeLimit(TheRegData().GetStockTime(60));
    const bool ok = FetchOnce(Sites().stockSite + "/stock/?code=" + subject.quote.code);
    if (!ok) {
        MessageBoxOk(kNoHomePage);
        return false;
    }
    // An abort noticed after a complete fetch ends the lookup without a message.
    if (Aborted()) return false;
    std::optional<std::string> found = pageparse::FindHomePageUrl(body_);
    if (!found) {
        MessageBoxOk(kNoHomePage);
        return false;
    }
    url = std::move(*found);
    return true;
}
