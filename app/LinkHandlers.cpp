// The link handlers: a stock's pages for the list's current row (the home page through the
// company-page look-up), the help pages and the product home. Their rules:
// app/core/LinkCommands.cpp.
#include "app/CommandHandlers.h"

#include <string>

#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "doc/QuoDoc.h"
#include "views/ListView.h"

using namespace cmd;

namespace {

// Resolves the list's current row to a stock and passes it on with the command id; a row that
// fails a check ends the command silently.
void Link(CCommandHandlers& h, int id) {
    CWinListView* list = h.List();
    const CQuote* row = list ? list->GetCurrentItem() : nullptr;
    if (row == nullptr || row->stock == nullptr) return;
    if (row->flags & (RowFlag::kSummaryMask | RowFlag::kPlaceholder)) return;
    // A history row needs a code of exactly four characters; with five, nothing opens.
    if ((row->flags & RowFlag::kHistory) && row->code.size() != 4) return;
    IChartView* chart = h.Doc().ChartView();
    // The period is -1 when there is no chart view.
    const int period = chart ? chart->CurrentKind() : -1;
    // Used when no fetcher is set, so OpenForCommand gets a callable function either way; this one
    // reports that no home page was found.
    CLink::HomePageFetcher none = [](const CStock&, std::string&) { return false; };
    h.Link().OpenForCommand(id, row->stock, period,
                            h.HomePageFetcher() ? h.HomePageFetcher() : none);
}

void Help(CCommandHandlers& h, int id) {
    h.Link().OpenHelpForCommand(id);
}

}  // namespace

void RegisterLinkHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    const CommandArea& area = LinkCommandArea();
    table.Add(
        area,
        {kLinkHome, kLinkSearch, kLinkMap, kLinkChart1, kLinkChart2, kLinkQuote, kLinkHistory,
         kLinkProfile, kLinkNews, kLinkIr, kLinkBenefits, kLinkResearch, kLinkBoard, kLinkUser},
        With(h, Link));
    table.Add(
        area,
        {kHelpManual, kHelpQuick, kHelpWindow, kHelpCommands, kHelpFaq, kHelpErrors, kProductHome},
        With(h, Help));
}
