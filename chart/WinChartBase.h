// The chart host: the pane of the main window (or of the dual layout's second window) that
// holds the chart area. It holds the chart tab view (the chart bar, the chart view and the
// chart tabs) over its whole client area; the full-chart mode moves the host as a whole.
#pragma once

#include <wx/window.h>

class CQuoDoc;
class CRegData;
class CUiBridge;
class CWinChartButton;
class CWinChartView;

class CWinChartBase : public wxWindow {
public:
    CWinChartBase(wxWindow* parent, CQuoDoc& doc, CRegData& settings, CUiBridge* bridge);
    CWinChartButton* Button() const { return button_; }
    CWinChartView* View() const;
    // The views' first update once the document has started.
    void InitialUpdate();

private:
    CWinChartButton* button_;
};
