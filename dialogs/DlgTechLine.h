// The period and technical-line dialog (530): the period radios and seven horizontal scroll
// bars, each with its value and unit, over CTechLineModel (dialogs/core/TechLineModel.h). A bar
// positions its thumb at the value less the bar's low end; each line, page and thumb move goes
// to the model, which stores it and has the chart view follow, and every scroll event ends with
// the bars showing the model again (the toolkit moves a bar by its own steps first). "終了" ends
// it with OK, Esc with cancel; neither rolls back.
//
// UI thread only.
#pragma once

#include <wx/scrolbar.h>
#include <wx/wx.h>

#include "dialogs/DlgChartSetting.h"
#include "dialogs/core/TechLineModel.h"

class CDlgTechLine : public CDlgChartSetting {
public:
    CDlgTechLine(wxWindow* parent, IChartView& chart, CRegData& settings);
    CTechLineModel& Model() { return model_; }
    // The model's state on the controls.
    void ShowModel() override;
    // The scroll code of a bar's event (other event types: kOther).
    static techline::Scroll ScrollCodeOf(wxEventType type);

private:
    void OnScroll(wxScrollEvent& event);

    CTechLineModel model_;
};
