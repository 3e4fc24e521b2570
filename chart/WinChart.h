// One chart pane: a child window of the chart view that shows one stock in one chart kind (0
// the finance chart, 1 daily, 2 weekly, 3 monthly). It decides where the bars come from, owns
// the chart engine (CGraph) that holds them, paints it, follows the mouse with the chart's
// cursor, shows a caption when it has nothing to draw, and draws itself into any device
// context for the copies.
//
// Every paint copies the stock for the drawers under the shared record lock and draws from
// state; mouse moves only move the cursor and invalidate the header (a window cannot be drawn
// on outside its paint on GTK). The pane reaches its view through IChartPaneOwner.
//
// Threads: UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/window.h>

#include "chart/core/ChartPaneOwner.h"
#include "chart/core/Graph.h"
#include "gui/Dib.h"

class CStock;

class CWinChart : public wxWindow, private IChartIcons {
public:
    explicit CWinChart(IChartPaneOwner& owner);
    ~CWinChart() override;

    // Creates the window as a child of the parent with the given id (the pane's child id).
    bool CreatePane(wxWindow* parent, int id);
    // Empties the pane; a kind 0-4 becomes the pane's kind.
    void ResetPane(int kind);
    // Shows a stock, choosing the source by the download settings: 1 when a chart loaded.
    int ShowStock(int kind, CStock* stock, int shares, int buyPrice, int sellPrice,
                  const char* buyDate, const char* sellDate);
    // Shows a stock from its chart file when there is one (after new bars were stored).
    int LoadStock(int kind, CStock* stock, int shares, int buyPrice, int sellPrice,
                  const char* buyDate, const char* sellDate);
    // The finance chart of a stock.
    int LoadFinance(CStock* stock);
    // The bar chart of the kind (1-3) from the stock's chart file: 1 when it loaded.
    int LoadFromChartDb(int kind, CStock* stock, int shares, int buyPrice, int sellPrice,
                        const char* buyDate, const char* sellDate);
    // The cached-page road: no part of the program writes cached chart pages, so it never
    // yields a chart.
    int LoadFromPageCache(int kind, CStock* stock, int shares, int buyPrice, int sellPrice,
                          const char* buyDate, const char* sellDate);

    void ApplyColorScheme();
    int ApplyColorSchemeOf(int kind);
    int RecalculateSeries(int kind);

    // The pane drawn into a device context (the copies): nothing without a chart.
    void DrawTo(wxDC* dc, int x, int y, int w, int h);
    // The one-pixel focus frame of the single screen, and the raised frame of the multi-pane
    // screens; w or h 0 means the client area. Without a DC they are drawn by the next paint.
    void DrawFocusFrame(wxDC* dc, int x, int y, int w, int h, bool focused);
    void DrawPaneFrame(wxDC* dc, int x, int y, int w, int h);
    // The chart's cursor to the bar under the mouse; its header is repainted when it moved.
    void TrackMouse(int x, int y);
    int GetContentWidth() const { return graph_ ? 960 : 0; }
    int GetContentHeight() const { return graph_ ? 600 : 0; }

    CGraph* Graph() const { return graph_.get(); }
    int Mode() const { return mode_; }
    int Kind() const { return kind_; }
    CStock* Stock() const { return stock_; }
    // The caption an empty pane shows now.
    std::string Caption() const;

    // Paints the pane as OnPaint does into any DC of the client's size (tests, screenshots).
    void PaintTo(wxDC& dc);

private:
    std::unique_ptr<CGraph> MakeGraph();
    // Shows what a load had to say once the load is over (nothing for an empty text); a pane
    // destroyed before then shows nothing.
    void ShowAfterLoad(const std::string& message);
    // The universe's record of a stock of a delisted or bankrupt market, loaded if it was
    // added since the start (under the exclusive record lock).
    void RefreshDelisted(const CStock* stock);

    void OnPaint(wxPaintEvent& event);
    void OnShow(wxShowEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);

    // IChartIcons, drawn with the picture holder on the paint's DC.
    bool IconSize(int resource, int* width, int* height) override;
    void DrawIconOnWhite(ChartDC& dc, int resource, int x, int y) override;
    void DrawIconStretchedOnWhite(ChartDC& dc, int resource, int x, int y, int width,
                                  int height) override;
    CDIB* Icon(int resource);

    IChartPaneOwner& owner_;
    int mode_ = 0;  // 0 bar chart, 5 finance chart
    int kind_ = 1;
    std::unique_ptr<CGraph> graph_;
    CStock* stock_ = nullptr;
    // The focus frame the next paint draws (DrawFocusFrame without a DC).
    bool focusFrame_ = false;
    bool focused_ = false;
    std::map<int, std::unique_ptr<CDIB>> icons_;
    // What the paints draw before the window shows it: the client's size at the window's
    // content scale, remade when either changes and released while the pane is hidden.
    wxBitmap buffer_;
};
