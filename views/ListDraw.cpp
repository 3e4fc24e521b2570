#include "views/ListDraw.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "gui/ChartDC.h"
#include "gui/DcText.h"

namespace {

constexpr int kGradientMode = 2;  // the first colour at the top and bottom, the second between

wxString Wx(std::string_view utf8) {
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

}  // namespace

void CWinListDraw::SetBold(bool on) {
    if (style_.bold == on) return;
    style_.bold = on;
    Redraw();
}

void CWinListDraw::SetInverted(bool on) {
    if (style_.inverted == on) return;
    style_.inverted = on;
    Redraw();
}

void CWinListDraw::SetBackStyle(int style) {
    if (style_.backStyle == style) return;
    style_.backStyle = style;
    Redraw();
}

void CWinListDraw::SetColorSet(int colorSet) {
    if (style_.colorSet == colorSet) return;
    style_.colorSet = colorSet;
    Redraw();
}

void CWinListDraw::Redraw() {
    if (owner_) owner_->Refresh(true);
}

void CWinListDraw::DrawRow(wxDC& dc, const ListRowPlan& plan, int top, int height, int clientWidth,
                           const CListRowImages& images, const CListTextMeasurer& measurer) const {
    WxChartDC target(dc);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const auto fill = [&](int left, int right, const std::optional<ListColorPair>& back) {
        if (right <= left) return;
        if (!back || (back->first >> 24) != 0xFF || (back->second >> 24) != 0xFF) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(window));
            dc.DrawRectangle(left, top, right - left, height);
        }
        if (back)
            graph_.FillGradientV(target, left, top, right - left, height, back->first, back->second,
                                 kGradientMode);
    };

    // The first cell's fill runs on to the client's right edge; the later cells paint over it.
    if (plan.fill) fill(plan.fillLeft, std::max(plan.fillRight, clientWidth), plan.fill);

    const int lineHeight = measurer.LineHeight();
    const int textTop = top + (height - lineHeight) / 2;
    dc.SetFont(measurer.Font());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    int rowLeft = clientWidth;
    for (const ListCellPlan& cell : plan.cells) {
        rowLeft = std::min(rowLeft, cell.x);
        fill(cell.x, cell.x + cell.width, cell.back);
        graph_.DrawVLine(target, cell.rightLine, top - 1, height + 2, kListGridColor);
        if (!cell.hasText || cell.text.empty()) continue;

        const int textWidth = measurer.TextWidth(cell.text);
        const wxColour colour = cell.textColor ? ArgbColour(*cell.textColor) : windowText;
        // Only "..." alone can be wider than the area: clip then.
        const bool clip = textWidth > cell.textRight - cell.textLeft;
        if (clip) dc.SetClippingRegion(cell.x, top, cell.width, height);
        if (cell.sticky) {
            const int right = std::min(cell.textX + textWidth, cell.x + cell.width - 2);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ArgbColour(*cell.sticky)));
            dc.DrawRectangle(cell.stickyLeft, textTop, right - cell.stickyLeft, lineHeight);
        }
        const bool inverted = cell.inverted;
        if (inverted) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour));
            dc.DrawRectangle(cell.boxLeft, textTop + 2, cell.boxRight - cell.boxLeft,
                             std::max(1, lineHeight - 4));
        }
        // Drawn from the measurer's pictures: a text seen before costs a blit.
        // The toolkit's own text drawing, which keeps its glyphs: a screen of texts never drawn
        // before costs about what a repaint does, and nothing is kept per text.
        dc.SetTextForeground(inverted ? *wxWHITE : colour);
        const wxString text = Wx(cell.text);
        DrawTextUnmeasured(dc, text, cell.textX, textTop);
        if (cell.boldOffset != 0)
            DrawTextUnmeasured(dc, text, cell.textX + cell.boldOffset, textTop);
        if (clip) dc.DestroyClippingRegion();
    }

    // The bottom grid line across the row and the free area right of it.
    const int lineLeft = plan.cells.empty() ? 0 : std::min(rowLeft, plan.fillLeft);
    graph_.DrawHLine(target, lineLeft - 1, top + height - 1, clientWidth - lineLeft + 2,
                     kListGridColor, 1.0f);

    if (const wxBitmap& image = images.At(plan.image); image.IsOk())
        dc.DrawBitmap(image, plan.imageX, top + (height - image.GetHeight()) / 2, true);
    if (plan.focusFrame && owner_) {
        wxRendererNative::Get().DrawFocusRect(owner_, dc, wxRect(0, top, clientWidth, height - 1));
    }
}
