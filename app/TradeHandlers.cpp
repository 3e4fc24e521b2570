// The trading handlers: a position or a history entry through the document (which runs the
// trading dialogs), and the calculators on the list's current row. Their rules:
// app/core/TradeCommands.cpp.
#include "app/CommandHandlers.h"

#include "app/MainFrame.h"
#include "dialogs/DlgCalc.h"
#include "doc/QuoDoc.h"
#include "views/ListButton.h"
#include "views/ListView.h"

using namespace cmd;

namespace {

void Calculator(CCommandHandlers& h, int id) {
    calc::Start start;
    if (CWinListView* list = h.List()) start.row = list->GetCurrentItem();
    // The profit-and-loss calculator reads the asset folder's sheet the list remembers.
    if (auto* base = h.ListPane())
        if (base->Button()) start.assetSheet = base->Button()->RememberedSheet(5);
    RunCalculator(&h.Frame(), h.Doc(), id, start);
}

}  // namespace

void RegisterTradeHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    const CommandArea& area = TradeCommandArea();
    table.Add(area, kFolioAdd, [&h](int) { h.Doc().OnFolioAddCommand(); });
    table.Add(area, kHistAdd, [&h](int) { h.Doc().OnHistAddCommand(); });
    table.Add(area, {kCalcProfit, kCalcRatios, kCalcStop}, With(h, Calculator));
}
