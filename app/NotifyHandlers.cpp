// The notification handlers: the notified-stocks window, the signal checks and their reset,
// and the watch list's base prices and targets after a question. Their rules:
// app/core/NotifyCommands.cpp.
#include "app/CommandHandlers.h"

#include <wx/wx.h>

#include <vector>

#include "app/MainFrame.h"
#include "app/core/CommandActions.h"
#include "data/common/MessageBox.h"
#include "dialogs/core/ExtractCommands.h"
#include "doc/QuoDoc.h"
#include "platform/Messages.h"

using namespace cmd;

namespace {

void ShowExtract(CCommandHandlers& h, int) {
    h.Frame().ShowExtract(extract::SignalStocks(h.Doc()), 1);
}

// The id picks the scope: kCheckAll passes true to the check, kCheckWatch passes false.
void CheckSignals(CCommandHandlers& h, int id) {
    std::vector<CStock*> stocks;
    {
        // The busy cursor lives for this inner block alone, so it is gone again before the result
        // window opens.
        wxBusyCursor busy;
        stocks = extract::CheckSignals(h.Doc(), id == kCheckAll);
    }
    h.Frame().ShowExtract(stocks, 0);
    // The document may have no list registered, so the pointer is tested before the rows are
    // refreshed.
    if (IListView* list = h.Doc().ListView()) list->RefreshAllRows(true);
}

void ResetSignals(CCommandHandlers& h, int) {
    extract::ResetSignals(h.Doc());
    if (IListView* list = h.Doc().ListView()) list->RefreshAllRows(true);
}

// The id selects both the question and the edit that a yes carries out, so the two must be kept
// matched in each case. An id outside the four returns before anything is asked.
void WatchAlarms(CCommandHandlers& h, int id) {
    const char* question = nullptr;
    cmdact::WatchAlarmEdit edit{};
    switch (id) {
        case kSetBasePrices:
            question = cmdact::kSetBaseQuestion;
            edit = cmdact::WatchAlarmEdit::kBaseToPrice;
            break;
        case kResetBasePrices:
            question = cmdact::kResetBaseQuestion;
            edit = cmdact::WatchAlarmEdit::kResetBase;
            break;
        case kSetTargets:
            question = cmdact::kAutoTargetsQuestion;
            edit = cmdact::WatchAlarmEdit::kAutoTargets;
            break;
        case kResetTargets:
            question = cmdact::kResetTargetsQuestion;
            edit = cmdact::WatchAlarmEdit::kResetTargets;
            break;
        default:
            return;
    }
    if (!AskYes(question)) return;
    // The rows are refreshed only when the edit reports true; a declined question has already
    // returned above.
    if (cmdact::EditWatchAlarms(h.Doc(), edit))
        if (IListView* list = h.Doc().ListView()) list->RefreshAllRows(true);
}

}  // namespace

void RegisterNotifyHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    const CommandArea& area = NotifyCommandArea();
    table.Add(area, kShowExtract, With(h, ShowExtract));
    table.Add(area, {kCheckWatch, kCheckAll}, With(h, CheckSignals));
    table.Add(area, kResetSignals, With(h, ResetSignals));
    // These four ids must match the cases in WatchAlarms: one added here alone would reach its
    // default branch and do nothing.
    table.Add(area, {kSetBasePrices, kResetBasePrices, kSetTargets, kResetTargets},
              With(h, WatchAlarms));
}
