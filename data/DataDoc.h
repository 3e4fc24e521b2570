// The program's data as one object: the stock universe, the watch list, the portfolio, the
// account history, the fee plans, the data folder and the quote store, wired together once,
// with the data side of the document's start and close. The application's document owns one;
// tests and benchmarks use it the same way, so that they run what the program runs.
//
// Start, on the UI thread before any worker exists:
//   1. (the caller) the data folder's reset and copy-in, which may replace its files;
//   2. Start(): the quote store opened, then the stock master with its side files, the fee
//      plans, the notification settings, the user marks, every stored quote, the watch list;
//   3. LoadHistoryAndPortfolio(), with the folder files (the tree's initial update).
// Close, in this order:
//   1. (the caller) stop every worker and join it;
//   2. Save(false): what changed of the portfolio, the history, the watch list, the user marks
//      (the caller saves the folder files first and copies out after);
//   3. Close(): the quote store is closed; the records stay readable until destruction.
// A worker may use the quote store and build paths in the data folder until it is joined: the
// store is closed only by Close() (or the destructor), and the data folder stays registered as
// the running one (TheDataFolder) until destruction. When a worker cannot be joined, neither
// call Close() nor destroy the document.
//
// Threads: Start, LoadHistoryAndPortfolio, Save and Close belong to the UI thread and run while
// no worker does (only the stored-quote load takes the record lock, itself); the members
// document their own rules.
#pragma once

#include "data/DataFolder.h"
#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/lists/DocSelect.h"
#include "data/money/DocSec.h"
#include "data/settings/RegData.h"
#include "data/store/QuoteDB.h"
#include "data/universe/DocCom.h"

class CDataDoc {
public:
    // The settings store, which outlives the document, names the configured data folder.
    explicit CDataDoc(CRegData& settings = TheRegData());
    // Closes the quote store when Close() has not.
    ~CDataDoc();
    CDataDoc(const CDataDoc&) = delete;
    CDataDoc& operator=(const CDataDoc&) = delete;

    // ---- Start ----
    // Opens the quote store in the data folder in use (stock_price/stockquote.db), once; true
    // when it is open. A store that cannot be opened is reported ("初期化に失敗しました") and
    // the run goes on with it closed: quotes are then neither read from it nor written to it.
    // Start() calls it first; call it earlier only before anything may replace the store's
    // file.
    bool OpenQuoteStore();
    // The data side of the start, in order: OpenQuoteStore, the stock master (CDocCom::
    // LoadMaster), the fee plans, the notification settings, the user marks, every stored
    // quote (after the settings and marks its figures depend on), the watch list (after the
    // stored quotes: its stocks are computed again once their targets are set). False when
    // the master could not be loaded (the user has been told): the program cannot start.
    bool Start();
    // The history, then the portfolio, whose cash balance is the history's total. Once, after
    // Start.
    void LoadHistoryAndPortfolio();

    // ---- Close ----
    // Saves the portfolio, the history, the watch list and the user marks, each only when it
    // changed unless forced; a failure does not stop the others. False when a file could not
    // be written (the user has been told; the old file stays).
    bool Save(bool force);
    // Closes the quote store; call it only after every worker has been joined. Later calls
    // do nothing.
    void Close();

    // ---- Members ----
    CDataFolder& DataFolder() { return dataFolder_; }
    CQuoteDB& QuoteStore() { return quoteStore_; }
    CDocCom& Universe() { return universe_; }
    CDocSec& FeePlans() { return plans_; }
    CDocSelect& WatchList() { return select_; }
    CDocFolio& Portfolio() { return folio_; }
    CDocHist& History() { return hist_; }

private:
    // In order of construction: the folder and the store first, since the others use them.
    CDataFolder dataFolder_;
    CQuoteDB quoteStore_;
    CDocCom universe_;
    CDocSec plans_;
    CDocSelect select_;
    CDocHist hist_;
    CDocFolio folio_;
};
