#include "app/StatusBar.h"

#include <algorithm>
#include <string>

#include "data/settings/RegData.h"
#include "doc/AppFlags.h"
#include "doc/ViewInterfaces.h"
#include "gui/ImageCache.h"
#include "gui/TextMeasurer.h"
#include "gui/UiFont.h"

namespace {

// The texts the count panes are measured by (the widest each pane shows).
const char* const kPaneSamples[CWinStatusBar::kPanes] = {
    nullptr, "銘柄: 99999", "選択: 9999", "上昇 9999", "下落 9999", "同値 9999", "不出 9999",
};
constexpr int kPanePadding = 10;  // room for the pane's border and margins
constexpr int kIconGap = 3;       // between a pane's icon and its text

wxString Number(int n) {
    return wxString::FromUTF8(std::to_string(n));
}

}  // namespace

CWinStatusBar::CWinStatusBar(wxWindow* parent)
    : CKeptAttributes(parent, wxID_ANY, wxSTB_DEFAULT_STYLE) {
    if (TheAppFlags().Has(appflag::kSystem6) && TheUiFont().IsOk()) SetFont(TheUiFont());

    CListTextMeasurer measurer;  // what the bar's DC gives, without making one
    measurer.SetFont(GetFont());
    int widths[kPanes] = {-1};
    for (int i = 1; i < kPanes; ++i) widths[i] = measurer.TextWidth(kPaneSamples[i]) + kPanePadding;
    // The size grip covers the right end of the last pane.
    widths[kPanes - 1] += GetBestSize().y;
    SetFieldsCount(kPanes, widths);
    colorSet_ = TheRegData().GetColorSet() != 0;

    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        PlaceGauges();
    });
    refresh_.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { ShowDeferred(); }, refresh_.GetId());
}

CWinStatusBar::~CWinStatusBar() {
    refresh_.Stop();
}

int CWinStatusBar::IconPosition(int pane) const {
    switch (pane) {
        case 3:
            return colorSet_ ? 21 : 7;
        case 4:
            return colorSet_ ? 28 : 14;
        case 5:
            return 2;
        case 6:
            return 3;
        default:
            return -1;
    }
}

void CWinStatusBar::UpdateColorIcons() {
    colorSet_ = TheRegData().GetColorSet() != 0;
    Refresh();
}

void CWinStatusBar::DrawFieldText(wxDC& dc, const wxRect& rc, int i, int textHeight) {
    const int position = IconPosition(i);
    const wxBitmap* icon = position >= 0 ? &TheImageCache().At(position) : nullptr;
    if (!icon || !icon->IsOk()) {
        wxStatusBar::DrawFieldText(dc, rc, i, textHeight);
        return;
    }
    const int x = rc.x + 2;
    dc.DrawBitmap(*icon, x, rc.y + (rc.height - icon->GetHeight()) / 2, true);
    // The base draws at its own left margin: start the field that much earlier, so the text
    // follows the icon, and keep its right edge.
    wxRect rest = rc;
    rest.x = x + icon->GetWidth() + kIconGap - GetBorderX();
    rest.width = std::max(0, rc.GetRight() + 1 - rest.x);
    wxStatusBar::DrawFieldText(dc, rest, i, textHeight);
}

void CWinStatusBar::ShowCounts(const ListRowCounts* counts, int kind) {
    wxString texts[kPanes];
    if (counts) {
        texts[1] = wxString::FromUTF8("合計: ") + Number(counts->total);
        texts[2] = wxString::FromUTF8("選択: ") + Number(counts->selected);
        texts[3] = Number(counts->rising);
        texts[4] = Number(counts->falling);
        texts[5] = Number(counts->unchanged);
        texts[6] = kind >= 5 && kind <= 7 ? wxString::FromUTF8("---") : Number(counts->noTrade);
    }
    // Called at every idle time: repaint only what changed.
    for (int i = 1; i < kPanes; ++i)
        if (GetStatusText(i) != texts[i]) SetStatusText(texts[i], i);
}

void CWinStatusBar::SetMessage(const wxString& text) {
    SetStatusText(text, 0);
}

void CWinStatusBar::ShowText(const std::optional<std::string>& text) {
    if (!text) return;
    SetStatusText(wxString::FromUTF8(*text), 0);
    Update();  // a run's start and end at once, not at the next idle time
}

void CWinStatusBar::Defer(std::optional<std::string> text) {
    if (text) deferredText_ = std::move(text);
    deferred_ = true;
    if (!refresh_.IsRunning()) refresh_.StartOnce(kRefreshMs);
}

void CWinStatusBar::ShowDeferred() {
    refresh_.Stop();
    if (!deferred_) return;
    deferred_ = false;
    if (deferredText_) SetStatusText(wxString::FromUTF8(*deferredText_), 0);
    deferredText_.reset();
    SyncGauges();
}

void CWinStatusBar::StartQuoteProgress(int kind) {
    wxASSERT(wxIsMainThread());
    ShowDeferred();  // what came before the start shows before it
    ShowText(progress_.StartQuote(kind));
    SyncGauges();
}

void CWinStatusBar::StartChartProgress() {
    wxASSERT(wxIsMainThread());
    ShowDeferred();
    ShowText(progress_.StartChart());
    SyncGauges();
}

void CWinStatusBar::SetQuoteProgress(int done, int total) {
    wxASSERT(wxIsMainThread());
    Defer(progress_.SetQuote(done, total));
}

void CWinStatusBar::SetChartProgress(int done, int total) {
    wxASSERT(wxIsMainThread());
    Defer(progress_.SetChart(done, total));
}

void CWinStatusBar::EndQuoteProgress() {
    wxASSERT(wxIsMainThread());
    ShowDeferred();
    ShowText(progress_.EndQuote());
    SyncGauges();
}

void CWinStatusBar::EndChartProgress() {
    wxASSERT(wxIsMainThread());
    ShowDeferred();
    ShowText(progress_.EndChart());
    SyncGauges();
}

void CWinStatusBar::SyncGauges() {
    auto sync = [](wxGauge& gauge, const CStatusProgress::Gauge& g) {
        const int range = std::max(g.range, 1);  // a gauge of range 0 cannot be drawn
        if (gauge.GetRange() != range) gauge.SetRange(range);
        if (gauge.GetValue() != g.position) gauge.SetValue(std::min(g.position, range));
    };
    sync(QuoteGauge(), progress_.QuoteGauge());
    sync(ChartGauge(), progress_.ChartGauge());
    PlaceGauges();
}

wxGauge& CWinStatusBar::MadeGauge(wxGauge*& gauge) {
    if (!gauge) {
        gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize,
                            wxGA_HORIZONTAL | wxGA_SMOOTH);
        gauge->Hide();
    }
    return *gauge;
}

void CWinStatusBar::PlaceGauges() {
    if (!quoteGauge_ || !chartGauge_) return;  // no run has shown them yet
    wxRect pane1;
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0 || !GetFieldRect(1, pane1)) return;
    const GaugePlacement p = ::PlaceGauges(pane1.x);
    auto place = [&](wxGauge& gauge, const GaugeSpan& span) {
        // A gauge with no room stays hidden rather than drawn over its neighbour.
        const bool show = progress_.GaugesVisible() && span.width() > 0;
        if (show) gauge.SetSize(span.left, pane1.y, span.width(), pane1.height);
        gauge.Show(show);
    };
    place(*quoteGauge_, p.quote);
    place(*chartGauge_, p.chart);
}
