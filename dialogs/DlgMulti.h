// The multi-chart dialog (532): the arrangement of the multi-chart screen and the chart each of
// its four panes shows, over CMultiModel (dialogs/core/MultiModel.h). Each click goes to the
// model, which stores it and has the chart view show it at once; the window then shows the
// model again. "終了" ends it with OK, Esc with cancel; neither rolls back.
//
// UI thread only.
#pragma once

#include <wx/wx.h>

#include "dialogs/DlgChartSetting.h"
#include "dialogs/core/MultiModel.h"

class CDlgMulti : public CDlgChartSetting {
public:
    // The list may be null (no list view).
    CDlgMulti(wxWindow* parent, IChartView& chart, CRegData& settings, IListView* list);
    CMultiModel& Model() { return model_; }
    // The model's state on the controls.
    void ShowModel() override;

private:
    CMultiModel model_;
};
