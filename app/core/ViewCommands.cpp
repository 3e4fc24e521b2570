// The main window's own rules: layout, colour set, splash, bars, tab size and fonts check what
// is chosen; the full chart and the properties, find and full-chart modes; exit and about.
// Their handlers: app/ViewHandlers.cpp.
#include "app/core/CommandActions.h"
#include "app/core/CommandArea.h"
#include "app/core/FrameLayout.h"
#include "doc/CommandIds.h"

namespace {

using namespace cmdrule;

CommandStatus Layout(int command, const CommandState& s) {
    return Checked(s.layout == frame::LayoutOfCommand(command).value_or(-1));
}
CommandStatus ColorSet(int command, const CommandState& s) {
    return Checked(s.colorSet == (command == cmd::kColorRedBlue ? 1 : 0));
}
CommandStatus Splash(int, const CommandState& s) {
    return Checked(s.splash != 0);
}
CommandStatus ToolBarSize(int command, const CommandState& s) {
    return Checked(s.toolBarSize == frame::ToolBarSizeOfCommand(command).value_or(-1));
}
CommandStatus TabSize(int command, const CommandState& s) {
    return Checked(s.tabSize == frame::TabSizeOfCommand(command).value_or(-1));
}
CommandStatus StatusBar(int, const CommandState& s) {
    return Checked(s.statusBarShown);
}
// The Meiryo choice needs what the platform may not offer.
CommandStatus Font(int command, const CommandState& s) {
    return {command != cmd::kFontMeiryo || s.systemAbove5,
            s.fontInUse == cmdact::FontOfCommand(command)};
}
CommandStatus FullChart(int, const CommandState& s) {
    return Checked(s.fullChart);
}
CommandStatus LeaveMode(int, const CommandState& s) {
    return Enabled(s.fullChart || s.propertiesVisible || s.findShown);
}

}  // namespace

const CommandArea& ViewCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("view");
        a.Add({kLayoutWide, kLayoutCompact, kLayoutClassic, kLayoutChartWide, kLayoutDual}, Layout);
        a.Add({kColorGreenRed, kColorRedBlue}, ColorSet);
        a.Add(kSplash, Splash);
        for (int id = kToolBarAuto; id <= kToolBarHidden; ++id) a.Add(id, ToolBarSize);
        for (int id = kTabAuto; id <= kTabLargest; ++id) a.Add(id, TabSize);
        a.Add(kStatusBar, StatusBar);
        a.Add({kFontYuGothic, kFontMeiryo, kFontMsGothic}, Font);
        a.Add(kFullChart, FullChart);
        a.Add(kLeaveMode, LeaveMode);
        a.Add({kAppExit, kAppAbout}, Always);
        return a;
    }();
    return area;
}
