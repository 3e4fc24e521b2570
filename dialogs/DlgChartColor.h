// The chart-colour dialog (529): the three periods' colour schemes, the background, the
// stripes and the candle shadow over CChartColorModel (dialogs/core/ChartColorModel.h). Each
// click goes to the model, which stores it and has the chart view show it at once; the window
// then shows the model again. "終了" ends it with OK, Esc with cancel; neither rolls back.
//
// UI thread only.
#pragma once

#include <wx/wx.h>

#include "dialogs/DlgChartSetting.h"
#include "dialogs/core/ChartColorModel.h"

class CDlgChartColor : public CDlgChartSetting {
public:
    CDlgChartColor(wxWindow* parent, IChartView& chart, CRegData& settings);
    CChartColorModel& Model() { return model_; }
    // The model's state on the controls.
    void ShowModel() override;

private:
    CChartColorModel model_;
};
