#include "chart/ChartCopy.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>

#include "chart/WinChart.h"
#include "chart/core/Graph.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"

wxBitmap ComposeChartCopy(const ChartCopyPlan& plan, const std::function<CWinChart*(int)>& pane,
                          int chartBackColor) {
    if (plan.IsEmpty()) return wxBitmap();
    wxBitmap bitmap(plan.width, plan.height, 24);
    if (!bitmap.IsOk()) return wxBitmap();
    {
        wxMemoryDC dc(bitmap);
        if (!dc.IsOk()) return wxBitmap();
        {
            WxChartDC chart(dc);
            CCanvasGdi::Shared()->FillRect(chart, 0, 0, plan.width, plan.height,
                                           CGraph::BackgroundColour(chartBackColor));
        }
        for (const ChartCopyPlan::Pane& p : plan.panes)
            if (CWinChart* window = pane ? pane(p.pane) : nullptr)
                window->DrawTo(&dc, p.rect.x, p.rect.y, p.rect.w, p.rect.h);
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap;
}

bool PutChartCopyOnClipboard(const wxBitmap& bitmap) {
    if (!bitmap.IsOk() || !wxTheClipboard->Open()) return false;
    const bool put = wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
    wxTheClipboard->Close();
    return put;
}
