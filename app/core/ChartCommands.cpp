// The chart view's rules: its display settings check what is stored or what the view shows,
// the line type is one of seven (read as the chart bar reads it), and the settings windows do
// not open over the properties window. Their handlers: app/ChartHandlers.cpp.
#include "app/core/CommandArea.h"
#include "chart/core/ChartSettings.h"
#include "doc/CommandIds.h"

namespace {

using namespace cmdrule;

// Each display setting's stored value or the view's.
int SettingOf(int command, const CommandState& s) {
    switch (command) {
        case cmd::kHistData:
            return s.histData;
        case cmd::kFinanceData:
            return s.financeData;
        case cmd::kLabelAuto:
            return s.labelAuto;
        case cmd::kChartNumber:
            return s.chartNumber;
        case cmd::kBsNumber:
            return s.bsNumber;
        case cmd::kChartBarText:
            return s.chartBarText;
        case cmd::kChartSignal:
            return s.chartSignal;
        case cmd::kChartEvent:
            return s.chartEvent;
    }
    return 0;
}
CommandStatus Setting(int command, const CommandState& s) {
    return Checked(SettingOf(command, s) != 0);
}
CommandStatus LineType(int command, const CommandState& s) {
    for (int value = 0; value < 7; ++value)
        if (command == cmd::kLineTypes[value]) return Checked(ShownLineType(s.lineType) == value);
    return Checked(false);
}
CommandStatus SettingsWindow(int, const CommandState& s) {
    return Enabled(!s.propertiesVisible);
}
CommandStatus CopyChart(int, const CommandState& s) {
    return Enabled(s.focus == CommandFocus::kChart);
}

}  // namespace

const CommandArea& ChartCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("chart");
        a.Add({kHistData, kFinanceData, kLabelAuto, kChartNumber, kBsNumber, kChartSignal,
               kChartEvent, kChartBarText},
              Setting);
        a.Add({kTechLine, kChartColor, kMultiSetup}, SettingsWindow);
        for (int id : kLineTypes) a.Add(id, LineType);
        a.Add(
            {kCopyChart, kCopyChartBaseSize, kCopyChartYouTube, kCopyChartTwitter,
             kCopyChartInstagram, kCopyChartPublishPrice, kCopyChartPublishTheory, kCopyChartPlain},
            CopyChart);
        a.Add({kDataDisplay, kChartArea2Volume, kChartArea2Oscillators}, Always);
        return a;
    }();
    return area;
}
