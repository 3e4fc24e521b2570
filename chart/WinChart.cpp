/*
 * Loads one stock's chart into a pane and paints it to the window or another device context.
 * ShowStock and LoadStock pick the source, and the loaders under them set the mode and build the
 * CGraph. PaintTo and DrawTo then rely on the mode and on whether a chart exists: a failed load
 * leaves no chart, and the pane paints its caption instead. A load does not repaint the window
 * itself. Mouse moves change the chart's cursor and invalidate the parts that show it, leaving the
 * drawing to the next paint.
 */
#include "chart/WinChart.h"

#include <memory>

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "chart/core/ChartSettings.h"
#include "chart/core/ChartTexts.h"
#include "data/common/MessageBox.h"
#include "data/stock/Markets.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "data/universe/DocCom.h"
#include "doc/QuoDoc.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"
#include "gui/UiFont.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"

namespace {

// Holds copies of a stock record's fields, so that they can be used after the record lock is
// released.
struct StockKey {
    std::string code;
    int market = 0;
};

// A graphics DC over a window's or a bitmap's DC; null for any other (which draws as it is).
// C++'s own casts: wxDynamicCast casts down statically before it checks, which is undefined
// for a DC of another class (UBSan stops a paint there).
std::unique_ptr<wxGCDC> GraphicsDC(wxDC& target) {
    if (dynamic_cast<wxGCDC*>(&target)) return nullptr;
    // Each pointer is passed on with its concrete class because wxGCDC has no constructor for a
    // plain wxDC.
    if (auto* memory = dynamic_cast<wxMemoryDC*>(&target)) return std::make_unique<wxGCDC>(*memory);
    if (auto* window = dynamic_cast<wxWindowDC*>(&target)) return std::make_unique<wxGCDC>(*window);
    return nullptr;
}

}  // namespace

// Only stores the owner, which must outlive the pane; the window itself is made by CreatePane.
CWinChart::CWinChart(IChartPaneOwner& owner) : owner_(owner) {}

CWinChart::~CWinChart() = default;

bool CWinChart::CreatePane(wxWindow* parent, int id) {
    // Turns off the system's own erase, which would flicker; PaintTo covers the whole client area
    // instead.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A full repaint on resize is needed because the chart is laid out to the client size, so a
    // new size moves everything and not just the uncovered strip.
    if (!Create(parent, id, wxPoint(0, 0), wxSize(10, 10),
                wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE))
        return false;
    Bind(wxEVT_PAINT, &CWinChart::OnPaint, this);
    Bind(wxEVT_MOTION, &CWinChart::OnMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &CWinChart::OnMouseLeave, this);
    Bind(wxEVT_SHOW, &CWinChart::OnShow, this);
    return true;
}

// Every chart of the pane is made here, so each gets the owner's settings and document. It also
// keeps this pane as its source of icons.
std::unique_ptr<CGraph> CWinChart::MakeGraph() {
    auto graph = std::make_unique<CGraph>(CCanvasGdi::Shared(), &owner_.ChartSettings());
    graph->SetDocument(owner_.Document());
    graph->SetIcons(this);
    return graph;
}

// A kind outside 0-4 empties the pane but keeps the old kind. The mode is left alone, so code that
// tests it must test the chart too.
void CWinChart::ResetPane(int kind) {
    stock_ = nullptr;
    if (kind >= 0 && kind <= 4) kind_ = kind;
    graph_.reset();
}

void CWinChart::RefreshDelisted(const CStock* stock) {
    CQuoDoc* doc = owner_.Document();
    if (!doc || !stock) return;
    CDocCom& universe = doc->Universe();
    // Taken before the market is read and held through FindStock, which may change the records.
    // The lock ends with this method, so callers can take the shared lock afterwards without
    // blocking on themselves.
    plat::ExclusiveRecordLock lock(universe.RecordLock());
    if (stock->market >= StockMarket::kDelisted) universe.FindStock(stock->code, kRefresh);
}

int CWinChart::ShowStock(int kind, CStock* stock, int shares, int buyPrice, int sellPrice,
                         const char* buyDate, const char* sellDate) {
    if (!stock) return 0;
    if (kind == 0) {
        ResetPane(0);
        return LoadFinance(stock);
    }
    RefreshDelisted(stock);
    if (kind >= 1 && kind <= 3) {
        const std::string code = stock->code;  // fixed for the record's life
        // The chart file is used only when the settings want no download for this kind and the
        // file exists. In the other cases the call ends in the page cache, which returns 0 and
        // leaves the pane empty.
        if (!IsChartDownloadWanted(kind, code.c_str(), TheRegData()) &&
            ChartDbExists(kind, code.c_str())) {
            ResetPane(kind);
            if (LoadFromChartDb(kind, stock, shares, buyPrice, sellPrice, buyDate, sellDate))
                return 1;
        }
    }
    // Needed again after a failed file load, which has already set the stock pointer.
    ResetPane(kind);
    return LoadFromPageCache(kind, stock, shares, buyPrice, sellPrice, buyDate, sellDate);
}

// Unlike ShowStock, this does not ask whether a download is wanted, and once the chart file is
// chosen its result is final, with no second try through the page cache.
int CWinChart::LoadStock(int kind, CStock* stock, int shares, int buyPrice, int sellPrice,
                         const char* buyDate, const char* sellDate) {
    if (!stock) return 0;
    if (kind == 0) {
        ResetPane(0);
        return LoadFinance(stock);
    }
    RefreshDelisted(stock);
    ResetPane(kind);
    StockKey key;
    if (CQuoDoc* doc = owner_.Document()) {
        // Held just long enough to copy the two fields; the file check and the load below run
        // without it. Without a document there is no record lock to take.
        plat::SharedRecordLock lock(doc->Universe().RecordLock());
        key = {stock->code, stock->market};
    } else {
        key = {stock->code, stock->market};
    }
    if (ReloadsFromChartDb(key.code, key.market) && ChartDbExists(kind, key.code.c_str()))
        return LoadFromChartDb(kind, stock, shares, buyPrice, sellPrice, buyDate, sellDate);
    return LoadFromPageCache(kind, stock, shares, buyPrice, sellPrice, buyDate, sellDate);
}

// Does not set the kind; ShowStock and LoadStock do that first through ResetPane(0). On failure
// the mode stays 5 without a chart, which PaintTo treats as an empty pane.
int CWinChart::LoadFinance(CStock* stock) {
    mode_ = 5;
    stock_ = stock;
    graph_ = MakeGraph();
    if (graph_->SetStock(stock)) return 1;
    graph_.reset();
    return 0;
}

int CWinChart::LoadFromChartDb(int kind, CStock* stock, int shares, int buyPrice, int sellPrice,
                               const char* buyDate, const char* sellDate) {
    stock_ = stock;
    mode_ = 0;
    if (kind < 1 || kind > 3) return 0;
    graph_ = MakeGraph();
    // The position is set only after the bars have loaded. If either step fails, the chart is
    // dropped together with any message it holds.
    if (graph_->LoadFromChartDb(kind, stock) &&
        graph_->SetPosition(kind, stock, shares, buyPrice, sellPrice, buyDate, sellDate)) {
        ShowAfterLoad(graph_->TakeLoadMessage());
        return 1;
    }
    graph_.reset();
    return 0;
}

// The message is captured by value, because the caller's string is a temporary that is gone by the
// time the box opens.
void CWinChart::ShowAfterLoad(const std::string& message) {
    // A copy reloads the panes it draws; the user was told when the chart was shown, and a copy
    // changes nothing but the clipboard.
    if (message.empty() || owner_.IsCopying()) return;
    // Not inside the load: the box's modal loop would run the view's queued reloads into it.
    CallAfter([message] { MessageBoxOk(message); });
}

int CWinChart::LoadFromPageCache(int, CStock*, int, int, int, const char*, const char*) {
    return 0;
}

void CWinChart::ApplyColorScheme() {
    if ((mode_ == 0 || mode_ == 5) && graph_) graph_->ApplyColorScheme(kind_);
}

// Returns 5 for a finance chart, which it leaves unchanged. A 0 means either that the scheme was
// applied or that a bar pane has no chart, so it does not prove that anything changed.
int CWinChart::ApplyColorSchemeOf(int kind) {
    if (mode_ != 0 || !graph_) return mode_;
    graph_->ApplyColorScheme(kind);
    return 0;
}

// Returns the same values as ApplyColorSchemeOf. The window is not invalidated here.
int CWinChart::RecalculateSeries(int kind) {
    if (mode_ != 0 || !graph_) return mode_;
    graph_->Recalculate(kind);
    return 0;
}

std::string CWinChart::Caption() const {
    const ChartSettingsSnapshot settings(owner_.ChartSettings());
    // Stays empty without a document; today's date from the clock is passed separately in either
    // case.
    std::optional<CalendarDate> calendar;
    if (CQuoDoc* doc = owner_.Document()) calendar = doc->CalendarDay().Get();
    const plat::LocalTime now = plat::Clock().Now();
    return EmptyPaneCaption(kind_, settings.LineType(), calendar,
                            CalendarDate{now.year, now.month, now.day});
}

void CWinChart::OnPaint(wxPaintEvent&) {
    // Created before any early return, because wxWidgets requires a wxPaintDC in every paint
    // handler, even one that draws nothing.
    wxPaintDC window(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    // The chart is drawn into the pane's bitmap, whose image surface the drawing's direct
    // paths write into (a window's surface would leave every shape to Cairo), and put on the
    // window in one blit, which the paint's clip keeps to the update region.
    const double scale = GetContentScaleFactor();
    // The bitmap is kept between paints and remade only for a new size or scale. A client of 400
    // by 300 at scale 2 needs 800 by 600 pixels.
    if (!buffer_.IsOk() || buffer_.GetLogicalSize() != size || buffer_.GetScaleFactor() != scale) {
        // Frees the old bitmap first, so the two are not held at once.
        buffer_ = wxBitmap();
        // Without a bitmap the pane is drawn straight onto the window, and the next paint tries
        // again.
        if (!buffer_.CreateWithDIPSize(size, scale, 24)) {
            PaintTo(window);
            return;
        }
    }
    {
        // The scope releases the bitmap from the memory DC before it is drawn onto the window.
        wxMemoryDC memory(buffer_);
        PaintTo(memory);
    }
    window.DrawBitmap(buffer_, 0, 0);
}

void CWinChart::OnShow(wxShowEvent& event) {
    // The next paint finds no valid bitmap and makes a new one.
    if (!event.IsShown()) buffer_ = wxBitmap();
    event.Skip();
}

void CWinChart::PaintTo(wxDC& target) {
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    const bool multi = owner_.IsMultiScreen();
    {
        // One graphics DC per paint: shapes on its context, text on the DC, in order.
        std::unique_ptr<wxGCDC> graphics = GraphicsDC(target);
        // Falls back to the target itself when it already is a graphics DC or is of a class that
        // GraphicsDC does not wrap.
        wxDC& dc = graphics ? *graphics : target;
        WxChartDC chart(dc);
        const CCanvasGdi& canvas = *CCanvasGdi::Shared();
        // The erase: the whole client in the window background (a chart leaves out what its
        // panes cover).
        const CGraph::Backdrop erase{
            w, h, CGraph::BackgroundColour(owner_.ChartSettings().ChartBackColor())};
        bool drawn = false;
        if (mode_ == 0 && graph_ && graph_->stock) {
            graph_->CopyStock();
            // This size is tested before the multi-pane case, so a pane of exactly 960 by 600
            // fills its client area even there. Other multi-pane sizes leave one pixel on each
            // side for the frame: 400 by 300 draws at 1,1 with 398 by 298.
            if (w == 960 && h == 600) {
                graph_->DrawChartOnBackdrop(chart, erase, 0, 0, 960, 600, false);
            } else if (multi) {
                graph_->DrawChartOnBackdrop(chart, erase, 1, 1, w - 2, h - 2, true);
            } else {
                graph_->DrawChartOnBackdrop(chart, erase, 0, 0, w, h, false);
            }
            drawn = true;
        } else {
            // The finance chart and the caption are given no backdrop, so the whole client area is
            // filled before either is drawn.
            canvas.FillRect(chart, 0, 0, w, h, erase.colour);
            if (mode_ == 5 && graph_) {
                graph_->CopyStock();
                if (w == 960 && h == 600) {
                    graph_->DrawValuationFixed(chart, 0, 0);
                } else if (multi) {
                    graph_->DrawValuation(chart, 1, 1, w - 2, h - 2, true);
                } else {
                    graph_->DrawValuation(chart, 0, 0, w, h, false);
                }
                drawn = true;
            }
        }
        if (!drawn) {
            const wxFont previous = dc.GetFont();
            dc.SetFont(TheUiFont());
            // Backgrounds 2 and 3 are the dark ones; they get light text with a dark halo, the
            // others the reverse.
            const bool dark = owner_.HeldChartBackColor() >= 2;
            const uint32_t text = dark ? 0xFFDDDDDDu : 0xFF000000u;
            const uint32_t halo = dark ? 0xFF212121u : 0xFFFFFFFFu;
            canvas.DrawText(chart, 0, 0, w, h, text, &halo, Caption(),
                            textflag::kCenter | textflag::kVCenter | textflag::kSingleLine);
            dc.SetFont(previous);
        }
    }
    // The frame goes directly onto the target once the graphics DC above has been destroyed and
    // its output flushed, so it lies on top of the chart.
    if (multi) {
        DrawPaneFrame(&target, 0, 0, w, h);
    } else if (focusFrame_) {
        DrawFocusFrame(&target, 0, 0, w, h, focused_);
    }
}

// Draws the chart at an offset and without the pane's bitmap. A pane without a chart draws nothing
// at all here, not even its caption.
void CWinChart::DrawTo(wxDC* dc, int x, int y, int w, int h) {
    if (!dc || !dc->IsOk() || !graph_) return;
    const bool multi = owner_.IsMultiScreen();
    // Used only on multi-pane screens, and false while copying; a single screen passes false in
    // either case.
    const bool labelAuto = !owner_.IsCopying();
    {
        WxChartDC chart(*dc);
        graph_->CopyStock();
        if (mode_ == 5) {
            if (multi) {
                graph_->DrawValuation(chart, x + 1, y + 1, w - 2, h - 2, labelAuto);
            } else {
                graph_->DrawValuation(chart, x, y, w, h, false);
            }
        } else if (mode_ == 0) {
            if (multi) {
                graph_->DrawChart(chart, x + 1, y + 1, w - 2, h - 2, labelAuto, true);
            } else {
                graph_->DrawChart(chart, x, y, w, h, false, true);
            }
        }
    }
    if (multi && (mode_ == 0 || mode_ == 5)) DrawPaneFrame(dc, x, y, w, h);
}

void CWinChart::DrawFocusFrame(wxDC* dc, int x, int y, int w, int h, bool focused) {
    if (owner_.IsMultiScreen()) return;
    // If either size is 0, the given position is dropped as well and the frame goes around the
    // whole client area.
    if (w == 0 || h == 0) {
        x = y = 0;
        GetClientSize(&w, &h);
    }
    // A window cannot be drawn on outside its paint, so the request is stored. The flag stays set,
    // and later single-screen paints keep drawing the frame in the last colour asked for.
    if (!dc) {
        // Drawn by the next paint.
        focusFrame_ = true;
        focused_ = focused;
        Refresh(false);
        return;
    }
    const wxColour colour = focused ? wxColour(127, 157, 185) : *wxWHITE;
    dc->SetPen(wxPen(colour));
    // DrawLine leaves out its end point, which is why the lines differ in length. For a 10 by 10
    // frame the top covers x 0-8, the bottom x 0-9 and the right side y 0-8, so together they
    // close all four corners.
    dc->DrawLine(x, y, x + w - 1, y);
    dc->DrawLine(x, y, x, y + h - 1);
    dc->DrawLine(x, y + h - 1, x + w, y + h - 1);
    dc->DrawLine(x + w - 1, y, x + w - 1, y + h - 1);
    dc->SetPen(wxNullPen);
}

void CWinChart::DrawPaneFrame(wxDC* dc, int x, int y, int w, int h) {
    if (w == 0 || h == 0) {
        x = y = 0;
        GetClientSize(&w, &h);
    }
    // Nothing needs storing, unlike the focus frame, because PaintTo draws this frame whenever the
    // screen is multi-pane.
    if (!dc) {
        // Drawn by the next paint.
        Refresh(false);
        return;
    }
    const bool multi = owner_.IsMultiScreen();
    // Light on the top and left with shadow on the bottom and right gives the raised look; on a
    // single screen both are white.
    const wxColour light = multi ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE) : *wxWHITE;
    const wxColour shadow = multi ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW) : *wxWHITE;
    dc->SetPen(wxPen(light));
    dc->DrawLine(x, y, x + w - 1, y);
    dc->DrawLine(x, y, x, y + h - 1);
    dc->SetPen(wxPen(shadow));
    dc->DrawLine(x, y + h - 1, x + w, y + h - 1);
    dc->DrawLine(x + w - 1, y, x + w - 1, y + h - 1);
    dc->SetPen(wxNullPen);
}

void CWinChart::TrackMouse(int x, int y) {
    if (mode_ == 5 || !graph_) return;
    CGraph& g = *graph_;
    // No DC is passed, so the cursor only moves in the chart's state. A false result ends the call
    // without a repaint, which keeps mouse moves within one bar cheap.
    if (!g.TrackCursor(nullptr, x, y, owner_.IsMultiScreen())) return;
    // The header (and the value panel) show the cursor bar: the paint redraws them from state.
    RefreshRect(wxRect(g.chartX, g.chartY, g.chartW, g.headerHeight + 1), false);
    // The value panel is invalidated only while it is switched on and has room.
    if (g.showHistPanel && !g.histPanelNoRoom)
        RefreshRect(wxRect(g.plotX + g.plotW + g.axisWidth - 1, g.plotY + g.headerHeight,
                           g.histPanelWidth, g.plotH + g.dateBandHeight),
                    false);
}

void CWinChart::OnMouseMove(wxMouseEvent& event) {
    TrackMouse(event.GetX(), event.GetY());
    event.Skip();
}

void CWinChart::OnMouseLeave(wxMouseEvent& event) {
    // The pointer is no longer over the pane, so the corner stands in for its position.
    TrackMouse(0, 0);
    event.Skip();
}

CDIB* CWinChart::Icon(int resource) {
    auto found = icons_.find(resource);
    if (found == icons_.end()) {
        auto dib = std::make_unique<CDIB>();
        // A failed load is stored as a null entry, so the same resource is not tried again at
        // every paint. The map keeps ownership of the pictures it returns.
        if (!dib->CreateFromIcon(resource)) dib.reset();
        found = icons_.emplace(resource, std::move(dib)).first;
    }
    return found->second.get();
}

bool CWinChart::IconSize(int resource, int* width, int* height) {
    CDIB* icon = Icon(resource);
    // On false the width and height are left untouched.
    if (!icon) return false;
    *width = icon->GetWidth();
    *height = icon->GetHeight();
    return true;
}

// The cast requires the chart to be drawing through a WxChartDC, as PaintTo and DrawTo arrange. An
// icon that could not be loaded draws nothing.
void CWinChart::DrawIconOnWhite(ChartDC& dc, int resource, int x, int y) {
    if (CDIB* icon = Icon(resource))
        icon->DrawIconOnWhite(static_cast<WxChartDC&>(dc).DC(), resource, x, y);
}

void CWinChart::DrawIconStretchedOnWhite(ChartDC& dc, int resource, int x, int y, int width,
                                         int height) {
    if (CDIB* icon = Icon(resource))
        icon->DrawIconStretchedOnWhite(static_cast<WxChartDC&>(dc).DC(), resource, x, y, width,
                                       height);
}
