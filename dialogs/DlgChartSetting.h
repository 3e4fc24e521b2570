// The base of the chart-setting dialogs (colours, multi-chart panes, periods and technical
// lines). They have no cancel: every change is stored and shown by the charts behind them at
// once, so each ends with the same row, "元に戻す" at the left and "終了" at the right. "終了"
// ends the dialog with OK and Esc with cancel; neither rolls anything back.
//
// A dialog builds its controls, readies its model and then calls Finish once.
// UI thread only.
#pragma once

#include <functional>

#include <wx/wx.h>

#include "dialogs/DlgBase.h"

class CDlgChartSetting : public CDlgMeiryo {
public:
    static constexpr int kResetButton = 1045;
    static constexpr int kEndButton = 1003;

    // The model's state on the controls.
    virtual void ShowModel() = 0;

protected:
    CDlgChartSetting(wxWindow* parent, wxWindowID id, const char* caption);
    // Adds the buttons' row at the foot of `outer`, lays the dialog out with "終了" as its
    // default button, shows the model and centres the dialog over its parent. "元に戻す" runs
    // `reset`, then shows the model again.
    void Finish(wxBoxSizer* outer, std::function<void()> reset);
};
