/*
 * Connects the data parts by handing them pointers to one another, then drives their loading,
 * saving and closing in a fixed order. Loading stops only when the stock master fails; saving
 * carries on past a failure and reports it at the end.
 */
#include "data/DataDoc.h"

#include "data/common/MessageBox.h"
#include "data/stock/Alarm.h"

// The parts receive addresses of sibling members and the balance listener captures this, so the
// document must stay at one address; the deleted copy operations ensure that.
CDataDoc::CDataDoc(CRegData& settings) : dataFolder_(settings) {
    universe_.SetDataFolder(&dataFolder_);
    universe_.SetQuoteStore(&quoteStore_);
    select_.SetUniverse(&universe_);
    select_.SetDataFolder(&dataFolder_);
    hist_.SetDocument(&universe_);
    hist_.SetDataFolder(&dataFolder_);
    folio_.InitSummaryRows(&universe_, &plans_, &hist_);
    folio_.SetDataFolder(&dataFolder_);
    // The history knows no portfolio: the portfolio is told when the cash balance may change.
    hist_.SetBalanceListener([this] { folio_.RefreshBalance(); });
    RegisterDataFolder(&dataFolder_);
}

CDataDoc::~CDataDoc() {
    Close();
    UnregisterDataFolder(&dataFolder_);
}

bool CDataDoc::OpenQuoteStore() {
    if (quoteStore_.IsOpen()) return true;
    // The store lies with the data files, in the folder in use, configured or not.
    const std::string folder = dataFolder_.Path();
    if (folder.empty() || !quoteStore_.Open(QuoteDbPath(folder))) {
        MessageBoxOk("初期化に失敗しました");
        return false;
    }
    return true;
}

bool CDataDoc::Start() {
    OpenQuoteStore();
    if (!universe_.LoadMaster()) return false;
    plans_.Load();
    LoadAlarmSettings();
    universe_.LoadUserMarks(0);
    universe_.LoadStoredQuotes();
    select_.Load(false);
    return true;
}

void CDataDoc::LoadHistoryAndPortfolio() {
    hist_.Load(false);
    folio_.Load(false);
}

bool CDataDoc::Save(bool force) {
    // Each later call stands left of "&& ok", so it still runs after an earlier failure; "ok &&
    // ..." would skip it.
    bool ok = folio_.Save(force);
    ok = hist_.Save(force) && ok;
    ok = select_.Save(force) && ok;
    ok = universe_.SaveUserMarks(force ? 1 : 0) != 0 && ok;
    return ok;
}

void CDataDoc::Close() {
    quoteStore_.Close();
}
