/*
 * Fills a list pane with sample rows for one of four named states and draws a pane into an image.
 * BuildListPreview creates the pane and hands it to FillListPreview, which sets the display style,
 * fills the list from the document's stocks or its portfolio, and selects rows. RenderListPane
 * then composes header, rows and tab strip in a bitmap. The fill writes into the document it is
 * given: it sets flags on stocks and adds positions to an empty portfolio.
 */
#include "views/ListPreview.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "data/lists/DocFolio.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "doc/QuoDoc.h"
#include "platform/RecordLock.h"
#include "views/ListButton.h"
#include "views/ListView.h"

namespace {

constexpr int kMarketKind = 2;
constexpr int kPortfolioKind = 6;

// Keeps the universe's order, on which the choices by index in MarkSomeStocks and AddPositions
// depend: the same universe gives the same picture.
std::vector<CStock*> Equities(CDocCom& universe) {
    std::vector<CStock*> out;
    for (CStock* s : universe.Stocks())
        if (s->IsEquity()) out.push_back(s);
    return out;
}

// A few stocks watched (bold) and carrying sticky notes, as a user's universe does.
void MarkSomeStocks(CDocCom& universe, const std::vector<CStock*>& stocks) {
    // Held for the whole loop, because the flags are written into the stock records; released when
    // the function returns.
    plat::ExclusiveRecordLock lock(universe.RecordLock());
    for (size_t i = 0; i < stocks.size(); ++i) {
        // Picks indices 2, 9, 16 and so on. Index 9 meets this test and the last one, so it gets
        // both calls.
        if (i % 7 == 2) stocks[i]->SetFlags(StockFlag::kWatch);
        if (i == 4) stocks[i]->SetFlags(StockFlag::kFusen1);
        if (i == 9) stocks[i]->SetFlags(StockFlag::kFusen3);
    }
}

// The stock fill of a folder, as the document fills it.
void FillStocks(CWinListButton& pane, CQuoDoc& doc, int kind, int folder) {
    CWinListView& list = *pane.ListView();
    const std::vector<CStock*> stocks = Equities(doc.Universe());
    // List and tabs are told the folder before rows arrive, and the list is emptied for the coming
    // number of stocks.
    list.SetShownFolder(kind, folder);
    pane.FillTabs(kind, folder);
    list.ResetListSort();
    list.ResetList(static_cast<int>(stocks.size()));
    // The rows go in with drawing suspended; sorting, column sizing and the row count then run
    // once over the complete list.
    list.SuspendDrawing();
    for (CStock* s : stocks) list.AddStock(s);
    list.ResumeDrawing();
    list.SortItems();
    list.AutoSizeColumns();
    list.UpdateRowCounts();
}

// A portfolio of open and settled positions when the portfolio is empty.
void AddPositions(CQuoDoc& doc) {
    CDocFolio& folio = doc.Portfolio();
    // Leaves existing positions alone, so filling the same document a second time adds no
    // duplicates.
    if (!folio.Rows().empty()) return;
    const std::vector<CStock*> stocks = Equities(doc.Universe());
    // Every third stock up to index 57, so at most 20 positions. Those at 3, 15, 27, 39 and 51
    // leave a remainder of 3 by 4 and become settled.
    for (size_t i = 0; i < stocks.size() && i < 60; i += 3) {
        CQuote trade;
        trade.code = stocks[i]->code;
        trade.folder = 0;
        trade.kind = i % 4 == 3 ? FolioKind::kSettled : 1 + static_cast<int>(i % 3);
        // The floor of 100 keeps the fractions of the price below from rounding to zero, even for
        // a stock without a price.
        const int price = std::max(100, stocks[i]->price);
        // Spreads the buying prices from about 5% below to 5% above the price, so that gains and
        // losses both appear. For i = 3 and a price of 1000: 1000 - 50 + 30 = 980.
        trade.buyPrice = price - price / 20 + static_cast<int>(i % 11) * price / 100;
        trade.shares = 100 * (1 + static_cast<int>(i % 5));
        trade.buyYear = 2025, trade.buyMonth = 1 + static_cast<int>(i % 12), trade.buyDay = 10;
        if (trade.kind == FolioKind::kSettled) {
            // Continuing with i = 3 and a price of 1000, the sale is at 980 + 40 = 1020.
            trade.sellPrice = trade.buyPrice + (i % 2 ? 1 : -1) * price / 25;
            trade.sellYear = 2025, trade.sellMonth = 12, trade.sellDay = 1;
        }
        folio.AddPosition(trade);
    }
}

void FillPortfolio(CWinListButton& pane, CQuoDoc& doc) {
    CWinListView& list = *pane.ListView();
    list.SetShownFolder(kPortfolioKind, 0);
    pane.FillTabs(kPortfolioKind, 0);
    CDocFolio& folio = doc.Portfolio();
    // Chosen before GetRows, which is given only the sheet and not the folder. Unlike FillStocks,
    // no sort follows: the rows are added in the order GetRows delivers them.
    folio.SetCurrentFolder(0);
    std::vector<CQuote*> rows;
    folio.GetRows(rows, pane.RememberedSheet(kPortfolioKind));
    list.ResetList(static_cast<int>(rows.size()));
    list.SuspendDrawing();
    for (CQuote* r : rows) list.AddItem(r);
    list.ResumeDrawing();
    list.AutoSizeColumns();
    list.UpdateRowCounts();
}

// A window's place inside an ancestor, from the positions the layout gave (no screen needed).
wxPoint PlaceIn(wxWindow* window, wxWindow* ancestor) {
    wxPoint at;
    // Adds up positions relative to each parent: a body at (0, 24) in a list at (0, 0) in a pane
    // at (2, 2) gives (2, 26). The ancestor's own position is left out.
    for (wxWindow* w = window; w && w != ancestor; w = w->GetParent()) at += w->GetPosition();
    return at;
}

}  // namespace

const std::vector<std::string>& ListPreviewStates() {
    // Both entry points check names against this list, so a new state must be added here too. One
    // without a branch in FillListPreview gets the plain stock fill.
    static const std::vector<std::string> states = {"list-quote", "list-portfolio",
                                                    "list-colorscale", "tabs-step3"};
    return states;
}

CWinListBase* BuildListPreview(wxWindow* parent, CQuoDoc& doc, const std::string& state) {
    const auto& states = ListPreviewStates();
    // Checked before the pane is created, so an unknown name gives null and leaves no window
    // behind in parent.
    if (std::find(states.begin(), states.end(), state) == states.end()) return nullptr;
    auto* base = CreateListPane(parent, doc);
    FillListPreview(base, doc, state);
    return base;
}

// Returns false for a null pane or an unknown state before anything is changed.
bool FillListPreview(CWinListBase* base, CQuoDoc& doc, const std::string& state) {
    const auto& states = ListPreviewStates();
    if (base == nullptr || std::find(states.begin(), states.end(), state) == states.end())
        return false;
    CWinListButton& pane = *base->Button();
    CWinListView& list = *pane.ListView();
    // The document's sheet fill, until it has one: the same folder again on the new sheet.
    pane.SetShowSheet([&pane, &doc] {
        // Runs later, on a change of sheet, through references to pane and doc, so the document
        // must live as long as the pane can call this.
        if (pane.CurrentKind() == kPortfolioKind)
            FillPortfolio(pane, doc);
        else
            pane.ListView()->RebuildColumns(true);
    });
    MarkSomeStocks(doc.Universe(), Equities(doc.Universe()));
    if (state == "list-portfolio") {
        list.Model().Masks().disp &= ~ListDisp::kColorScale;
        list.ApplyDisplayStyles();
        AddPositions(doc);
        FillPortfolio(pane, doc);
    } else {
        // The background style of the state, whatever the stored display styles say.
        if (state == "list-colorscale")
            list.Model().Masks().disp |= ListDisp::kColorScale;
        else
            list.Model().Masks().disp &= ~ListDisp::kColorScale;
        list.ApplyDisplayStyles();
        // Set before the fill, which builds the tabs.
        if (state == "tabs-step3") pane.SetTabSize(3);
        FillStocks(pane, doc, kMarketKind, 0);
    }
    // A selection of three rows, the middle one focused.
    if (list.Model().RowCount() > 6) {
        list.Model().SelectOnly(3);
        list.Model().SetSelected(4, true);
        list.Model().SetSelected(5, true);
        list.Model().SetFocusedRow(4);
    }
    return true;
}

wxImage RenderListPane(CWinListBase* base) {
    // Brings sizes and positions up to date first; everything below is placed by them.
    base->Layout();
    CWinListButton& pane = *base->Button();
    CWinListView& list = *pane.ListView();
    const wxSize size = base->GetClientSize();
    // At least 1 by 1, since a bitmap without area is not valid to draw into.
    wxBitmap bitmap(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();

    // The header as the renderer draws header buttons, scrolled with the body.
    wxHeaderCtrl* header = list.Header();
    const wxPoint headerAt = PlaceIn(header, base);
    const int headerHeight = header->GetSize().GetHeight();
    // Starts left of the header's edge by the scroll offset, so the titles stand over their cells
    // as in the window.
    int x = headerAt.x - list.ScrollX();
    for (int i = 0; i < list.ColumnCount(); ++i) {
        const ListPanelColumn& c = list.Column(i);
        wxHeaderButtonParams params;
        params.m_labelText = wxString::FromUTF8(c.title);
        params.m_labelFont = header->GetFont();
        params.m_labelAlignment = c.alignRight ? wxALIGN_RIGHT : wxALIGN_LEFT;
        wxRendererNative::Get().DrawHeaderButton(header, dc,
                                                 wxRect(x, headerAt.y, c.width, headerHeight), 0,
                                                 wxHDR_SORT_ICON_NONE, &params);
        x += c.width;
    }
    // An untitled button fills the rest of the header when the columns end before the right edge.
    if (x < size.GetWidth())
        wxRendererNative::Get().DrawHeaderButton(
            header, dc, wxRect(x, headerAt.y, size.GetWidth() - x, headerHeight), 0);

    // The rows through the list's own painter.
    const wxPoint bodyAt = PlaceIn(list.Body(), base);
    // Rows are painted from (0, 0), so the origin moves to the body's corner and goes back
    // afterwards, as the line below uses pane coordinates.
    dc.SetDeviceOrigin(bodyAt.x, bodyAt.y);
    list.RenderRows(dc, list.Body()->GetClientSize());
    dc.SetDeviceOrigin(0, 0);

    // The shadow line over the tab row, and the strip.
    const int lineY = pane.GetClientSize().GetHeight() - pane.TabRowHeight();
    const wxPoint paneAt = PlaceIn(&pane, base);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(paneAt.x, paneAt.y + lineY, paneAt.x + size.GetWidth(), paneAt.y + lineY);
    const wxPoint stripAt = PlaceIn(pane.TabStrip(), base);
    dc.SetDeviceOrigin(stripAt.x, stripAt.y);
    pane.TabStrip()->PaintTo(dc);
    dc.SetDeviceOrigin(0, 0);
    // The bitmap must be released from the DC before its pixels are read for the image.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}
