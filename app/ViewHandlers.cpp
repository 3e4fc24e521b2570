// The main window's own handlers: colour set, fonts, splash, layout, tool-bar and tab sizes,
// status bar, the full chart and leaving a mode, exit and the About box. Their rules:
// app/core/ViewCommands.cpp.
#include "app/CommandHandlers.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/core/CommandActions.h"
#include "app/core/FrameLayout.h"
#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "doc/TreeFolderOps.h"
#include "views/ListView.h"

using namespace cmd;

namespace {

// The setting is stored before any view is told to redraw, so a view that reads it back finds the
// new set. Views that do not exist are skipped.
void ColorSet(CCommandHandlers& h, int id) {
    h.Settings().SetColorSet(id == kColorRedBlue ? 1 : 0);
    if (IChartView* chart = h.Doc().ChartView()) chart->ReloadPanes();
    if (CWinListView* list = h.List()) list->RefreshColors();
    if (IFormView* form = h.Doc().FormView()) form->RefreshColors();
    h.Frame().UpdateColorSet();  // the notified-stocks window too
}

// A negative font means the command names none. That case and the font already in use return
// early, so nothing is stored and no restart message appears.
void Font(CCommandHandlers& h, int id) {
    const int font = cmdact::FontOfCommand(id);
    if (font < 0 || font == h.FontInUse()) return;
    h.Settings().SetDefaultFont(font);
    MessageBoxOk(cmdact::kRestartMessage);
}

// Any nonzero stored value counts as on and becomes 0, and 0 becomes 1. Start-up reads the
// setting, so the change shows at the next start.
void Splash(CCommandHandlers& h, int) {
    h.Settings().SetSplash(h.Settings().GetSplash() != 0 ? 0 : 1);
}

// A new layout is stored and takes effect at the next start.
void Layout(CCommandHandlers& h, int id) {
    // Empty when the id names no layout. Choosing the stored layout again also ends here, without
    // a message.
    const auto layout = frame::LayoutOfCommand(id);
    if (!layout || h.Settings().GetLayout() == *layout) return;
    h.Settings().SetLayout(*layout);
    MessageBoxOk(cmdact::kRestartMessage);
}

// Unlike the layout, the size goes straight to the frame and needs no restart; an id that gives no
// size changes nothing.
void ToolBarSize(CCommandHandlers& h, int id) {
    if (const auto size = frame::ToolBarSizeOfCommand(id)) h.Frame().SetToolBarSize(*size);
}

void TabSize(CCommandHandlers& h, int id) {
    if (const auto size = frame::TabSizeOfCommand(id)) h.Frame().SetTabSize(*size);
}

void FullChart(CCommandHandlers& h, int) {
    h.Frame().SetFullChartMode(!h.Frame().FullChartMode());
}

// Leaves at most one mode per call: the step is chosen from the three states, so with several
// active the command must be given again for the next.
void LeaveMode(CCommandHandlers& h, int) {
    ITreeFolderOps* ops = h.TreeOps();
    const bool findShown = ops != nullptr && ops->FolderModel().IsFindShown();
    switch (cmdact::LeaveModeStep(h.Frame().FullChartMode(), h.Doc().IsPropertiesVisible(),
                                  findShown)) {
        case cmdact::LeaveStep::kFullChart:
            h.Frame().SetFullChartMode(false);
            break;
        case cmdact::LeaveStep::kProperties:
            h.Frame().HideProperties();
            // The list takes the keyboard focus after the properties are hidden; without a list
            // the focus is left alone.
            if (IListView* list = h.Doc().ListView()) list->TakeFocus();
            break;
        case cmdact::LeaveStep::kFind:
            // Used without a null test: this relies on the kFind step being chosen only when
            // findShown is true, which needs a tree.
            ops->ShowFolderTree();
            break;
        case cmdact::LeaveStep::kNone:
            break;
    }
}

}  // namespace

// The lambdas here hold the handlers object by reference, so it must live as long as the table can
// still run them.
void RegisterViewHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    const CommandArea& area = ViewCommandArea();
    table.Add(area, {kColorGreenRed, kColorRedBlue}, With(h, ColorSet));
    table.Add(area, {kFontYuGothic, kFontMeiryo, kFontMsGothic}, With(h, Font));
    table.Add(area, kSplash, With(h, Splash));
    table.Add(area, {kLayoutWide, kLayoutCompact, kLayoutClassic, kLayoutChartWide, kLayoutDual},
              With(h, Layout));
    // Both loops need the ids to be consecutive: one inserted between the first and last is
    // registered as a size command too.
    for (int id = kToolBarAuto; id <= kToolBarHidden; ++id)
        table.Add(area, id, With(h, ToolBarSize));
    for (int id = kTabAuto; id <= kTabLargest; ++id) table.Add(area, id, With(h, TabSize));
    table.Add(area, kStatusBar, [&h](int) { h.Frame().ToggleStatusBar(); });
    table.Add(area, kFullChart, With(h, FullChart));
    table.Add(area, kLeaveMode, With(h, LeaveMode));
    // Close() sends a close event that the frame's handling may refuse, where ForceClose would not
    // ask.
    table.Add(area, kAppExit, [&h](int) { h.Frame().Close(); });
    table.Add(area, kAppAbout, [&h](int) {
        CAboutDlg dialog(&h.Frame());
        dialog.ShowModal();
    });
}
