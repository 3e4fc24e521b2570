// The chart tab view: the chart bar along its top, the chart view (CWinChartView) under it and
// the strip of five chart tabs along its bottom ("財　務", "日　足", "週　足", "月　足",
// "マ ル チ"), which chooses what the view shows. It is the chart view's tab view
// (IChartTabView): what the document, the commands and the keys ask of the chart view about
// tabs and the bar comes here. Registered as the document's chart tab pane, so the tab-size
// commands reach its strip. Which tab does what is chart/core/ChartTabs.h.
//
// Threads: UI thread only.
#pragma once

#include <memory>

#include "chart/WinChartView.h"
#include "chart/core/ChartTabs.h"
#include "chart/core/ChartViewModel.h"
#include "gui/TabCtrl.h"

class CQuoDoc;
class CRegData;
class CUiBridge;
class CWinChartBar;

class CWinChartButton : public CTabPane, private IChartTabView {
public:
    CWinChartButton(wxWindow* parent, CQuoDoc& doc, CRegData& settings, CUiBridge* bridge);
    ~CWinChartButton() override;

    CWinChartView* ChartView() const { return view_; }
    CWinChartBar* Bar() const { return bar_; }
    int CurrentTab() const { return tabs_->Current(); }
    // The windows the view's and the strip's keys reach; the frame sets them.
    void SetNeighbours(const CWinChartView::Neighbours& n);
    // The view's first update, then the stored tab.
    void InitialUpdate();

    // ---- IChartTabView ----
    void SelectTab(int tab) override { tabs_->SelectTab(tab); }
    void NextTab() override { tabs_->NextTab(); }
    void PrevTab() override { tabs_->PrevTab(); }
    // The bar again, with or without labels as the stored Bar says.
    void SetChartBarText() override;
    void CheckLineTypeButton(int lineType) override;
    void CheckEventButton() override;

protected:
    // The bar at its own height along the top, the view below it.
    void LayoutBody(int width, int height) override;

private:
    void OnTabChanged(wxCommandEvent& event);
    bool OnStripKey(wxKeyEvent& event);

    CQuoDoc& doc_;
    CRegData& settings_;
    CWinChartView* view_ = nullptr;
    CWinChartBar* bar_ = nullptr;
    std::unique_ptr<CChartTabs> tabs_;  // made with the view it drives
    CWinChartView::Neighbours neighbours_;
};
