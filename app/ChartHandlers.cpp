// The chart view's commands: the display settings, each stored and then shown by every pane;
// the overlays, which the chart bar stores as it moves its check; the signal and event marks,
// which the view holds; the bar's labels; the band under the price chart; and the chart copy
// with its seven variants; the three chart-setting dialogs, each modal over the chart tab view.
// Their rules: app/core/ChartCommands.cpp.
#include "app/CommandHandlers.h"

#include "app/MainFrame.h"
#include "app/core/ChartActions.h"
#include "app/core/FrameLayout.h"
#include "chart/WinChartBase.h"
#include "chart/WinChartButton.h"
#include "chart/WinChartView.h"
#include "data/settings/RegData.h"
#include "dialogs/DlgChartColor.h"
#include "dialogs/DlgMulti.h"
#include "dialogs/DlgTechLine.h"
#include "doc/QuoDoc.h"
#include "doc/ViewInterfaces.h"

using namespace cmd;

namespace {

// Flips a stored display setting; the panes show it when they reload.
void ToggleSetting(CCommandHandlers& h, int id) {
    CRegData& s = h.Settings();
    switch (id) {
        case kHistData:
            s.SetHistData(s.GetHistData() ? 0 : 1);
            break;
        case kFinanceData:
            s.SetFinanceDataDisp(s.GetFinanceDataDisp() ? 0 : 1);
            break;
        case kLabelAuto:
            s.SetLabelAuto(s.GetLabelAuto() ? 0 : 1);
            break;
        case kChartNumber:
            s.SetChartNumber(s.GetChartNumber() ? 0 : 1);
            break;
        case kBsNumber:
            s.SetBsNumber(s.GetBsNumber() ? 0 : 1);
            break;
        default:
            return;
    }
    if (IChartView* chart = h.Doc().ChartView()) chart->ReloadPanes();
}

void DataDisplay(CCommandHandlers& h, int) {
    if (IChartView* chart = h.Doc().ChartView()) chartact::ToggleDataDisplay(*chart, h.Settings());
}

// The bar stores the overlay as it moves its check; every pane then draws it.
void LineType(CCommandHandlers& h, int id) {
    IChartView* chart = h.Doc().ChartView();
    const int type = chartact::LineTypeOfCommand(id);
    if (chart == nullptr || type < 0) return;
    chart->CheckLineTypeButton(type);
    chart->ReloadPanes();
}

void Signal(CCommandHandlers& h, int) {
    if (IChartView* chart = h.Doc().ChartView()) chart->SetChartSignal(chart->SignalMode() ? 0 : 1);
}

void Event(CCommandHandlers& h, int) {
    IChartView* chart = h.Doc().ChartView();
    if (chart == nullptr) return;
    chart->CycleChartEvent();
    chart->CheckEventButton();
}

void BarText(CCommandHandlers& h, int) {
    h.Settings().SetBar(h.Settings().GetBar() ? 0 : 1);
    if (IChartView* chart = h.Doc().ChartView()) chart->SetChartBarText();
}

// The view keeps the band as it is when the value is the one it holds.
void LowerBand(CCommandHandlers& h, int id) {
    if (IChartView* chart = h.Doc().ChartView())
        chart->SetChartArea2(id == kChartArea2Volume ? 0 : 2);
}

// The copies run on the chart window itself, wherever the layout puts it.
void Copy(CCommandHandlers& h, int id) {
    CWinChartView* view = h.Frame().ChartView();
    if (view == nullptr) return;
    switch (id) {
        case kCopyChart:
            view->CopyChart();
            break;
        case kCopyChartBaseSize:
            view->CopyChartBaseSize();
            break;
        case kCopyChartInstagram:
            view->CopyChartInstagram();
            break;
        case kCopyChartTwitter:
            view->CopyChartTwitter();
            break;
        case kCopyChartYouTube:
            view->CopyChartYouTube();
            break;
        case kCopyChartPlain:
            view->CopyChartPlain();
            break;
        case kCopyChartPublishPrice:
            view->CopyChartPublishPrice();
            break;
        case kCopyChartPublishTheory:
            view->CopyChartPublishTheory();
            break;
    }
}

// The chart tab view the dialogs open over, the main window without it.
wxWindow* ChartTabs(CCommandHandlers& h) {
    auto* host = dynamic_cast<CWinChartBase*>(h.Frame().PaneWindow(frame::Pane::kChartContainer));
    if (host != nullptr && host->Button() != nullptr) return host->Button();
    return &h.Frame();
}

void ChartColor(CCommandHandlers& h, int) {
    IChartView* chart = h.Doc().ChartView();
    if (chart == nullptr) return;
    CDlgChartColor dialog(ChartTabs(h), *chart, h.Settings());
    dialog.ShowModal();
}

void MultiSetup(CCommandHandlers& h, int) {
    IChartView* chart = h.Doc().ChartView();
    if (chart == nullptr) return;
    CDlgMulti dialog(ChartTabs(h), *chart, h.Settings(), h.Doc().ListView());
    dialog.ShowModal();
}

void TechLine(CCommandHandlers& h, int) {
    IChartView* chart = h.Doc().ChartView();
    if (chart == nullptr) return;
    CDlgTechLine dialog(ChartTabs(h), *chart, h.Settings());
    dialog.ShowModal();
}

}  // namespace

void RegisterChartHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    const CommandArea& area = ChartCommandArea();
    table.Add(area, {kHistData, kFinanceData, kLabelAuto, kChartNumber, kBsNumber},
              With(h, ToggleSetting));
    table.Add(area, kDataDisplay, With(h, DataDisplay));
    for (int id : kLineTypes) table.Add(area, id, With(h, LineType));
    table.Add(area, kChartSignal, With(h, Signal));
    table.Add(area, kChartEvent, With(h, Event));
    table.Add(area, kChartBarText, With(h, BarText));
    table.Add(area, {kChartArea2Volume, kChartArea2Oscillators}, With(h, LowerBand));
    table.Add(
        area,
        {kCopyChart, kCopyChartBaseSize, kCopyChartYouTube, kCopyChartTwitter, kCopyChartInstagram,
         kCopyChartPublishPrice, kCopyChartPublishTheory, kCopyChartPlain},
        With(h, Copy));
    table.Add(area, kChartColor, With(h, ChartColor));
    table.Add(area, kMultiSetup, With(h, MultiSetup));
    table.Add(area, kTechLine, With(h, TechLine));
}
