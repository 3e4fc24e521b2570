/*
 * Paints a chart's background and then its panes, through the caller's callback, into an offscreen
 * bitmap, and puts such a bitmap on the clipboard. A failed composition yields an invalid bitmap,
 * which the clipboard step refuses.
 */
#include "chart/ChartCopy.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "chart/core/Graph.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"

wxBitmap ComposeChartCopy(const ChartCopyPlan& plan, const ChartCopyDraw& draw,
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
        // With an empty callback the copy is the plain background.
        if (draw)
            for (const ChartCopyPlan::Pane& p : plan.panes) draw(dc, p);
        // The bitmap must leave the DC before other code uses it.
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap;
}

bool PutChartCopyOnClipboard(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return false;
    // GTK offers a bitmap on the clipboard as PNG.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    if (!wxTheClipboard->Open()) return false;
    // The clipboard owns the data object from here, so it is not deleted; Close follows whether or
    // not SetData succeeded.
    const bool put = wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
    wxTheClipboard->Close();
    return put;
}
