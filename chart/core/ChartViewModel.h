// The chart view's decisions, apart from its window: which of the six panes show, where they
// lie and what each one shows, for the three screens (the single chart; one stock in two to
// four panes of their own kinds, the multi-chart screen; two to four stocks in the current
// kind, the multi-stock screen), and the settings the view holds. The window (CWinChartView)
// owns one, hands it its panes through IChartViewWindow and forwards sizes, keys and messages.
//
// Invariants: `stockCount` counts the filled slots from slot 0 (0-4); the panes' kinds and
// visibility follow from the fields alone (PaneKind, IsPaneVisible), so every reload shows the
// same screen for the same fields. UI thread only: the chart workers read a Snapshot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/core/ChartSettings.h"
#include "doc/ViewInterfaces.h"
#include "platform/KeyState.h"

class CQuote;
class CRegData;
class CStock;
namespace plat {
class RecordLock;
}

// Where a pane lies inside the view.
struct PaneRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PaneRect& o) const {
        return x == o.x && y == o.y && w == o.w && h == o.h;
    }
};

// A slot's position values: shares, the two prices in whole yen, the two date texts.
struct ShownPosition {
    int shares = 0;
    int buyPrice = 0;
    int sellPrice = 0;
    std::string buyDate;
    std::string sellDate;
    bool operator==(const ShownPosition& o) const {
        return shares == o.shares && buyPrice == o.buyPrice && sellPrice == o.sellPrice &&
               buyDate == o.buyDate && sellDate == o.sellDate;
    }
};

// What a copy of the charts draws: a bitmap of width x height, the chart background under the
// listed panes, each drawn into its rectangle.
struct ChartCopyPlan {
    struct Pane {
        int pane = 0;
        PaneRect rect;
        bool operator==(const Pane& o) const { return pane == o.pane && rect == o.rect; }
    };
    int width = 0, height = 0;
    std::vector<Pane> panes;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// The seven variants of the copy (every copy command but the plain one): each one runs the plain
// copy inside temporary values of the view and of the chart settings.
enum class ChartCopyVariant {
    kBaseSize,   // the panes at their base size
    kInstagram,  // the three social-network sizes give the same picture
    kTwitter,
    kYouTube,
    kPlain,          // without frame and texts, on the background; no event marks
    kPublishPrice,   // for print: white, no stripes
    kPublishTheory,  // for print: white, no stripes, no event marks
};

// What the model does to its panes (0-5) and to the scrolling window that holds them.
class IChartViewWindow {
public:
    virtual ~IChartViewWindow() = default;
    // Empties the pane, which takes the kind.
    virtual void ResetPane(int pane, int kind) = 0;
    // Shows the stock, the pane choosing where its bars come from (CWinChart::ShowStock).
    virtual void ShowStock(int pane, int kind, CStock* stock, const ShownPosition& position) = 0;
    // Shows the stock from its chart file (CWinChart::LoadStock, after new bars were stored).
    virtual void LoadStock(int pane, int kind, CStock* stock, const ShownPosition& position) = 0;
    virtual void ShowPane(int pane, bool show) = 0;
    virtual void MovePane(int pane, const PaneRect& rect) = 0;
    // The size the pane reports for its content: 960 x 600 with a chart, 0 x 0 empty.
    virtual int BaseWidth(int pane) const = 0;
    virtual int BaseHeight(int pane) const = 0;
    virtual void InvalidatePane(int pane) = 0;
    // Colours by the pane's own kind, or by the given kind.
    virtual void ApplyColorScheme(int pane) = 0;
    virtual void ApplyColorSchemeOf(int pane, int kind) = 0;
    virtual void RecalculateSeries(int pane, int kind) = 0;
    // Event records the pane's chart holds (0 without a chart).
    virtual int EventCount(int pane) const = 0;
    // The scrollable area: width x height, or 0 x 0 for none (the window fits its panes).
    virtual void SetScrollArea(int width, int height) = 0;
    // Both scroll positions back to 0.
    virtual void ScrollToOrigin() = 0;
    // The pane's client area now, at (0, 0).
    virtual PaneRect PaneClient(int pane) const = 0;
    // Redrawing of the whole view off (while a copy changes it) and on again.
    virtual void SetRedraw(bool on) = 0;
};

// What the model reads of the windows around it and starts in the document.
class IChartViewPeers {
public:
    virtual ~IChartViewPeers() = default;
    // The folder kind the tree shows (0 watch list, 5 assets, 6 portfolio, ...), -1 none.
    virtual int FolderKind() const = 0;
    // The sheet the list remembers for a folder kind.
    virtual uint32_t RememberedSheet(int kind) const = 0;
    // The chart update of the shown stocks (the engine's UpdateChartViewCharts).
    virtual void StartChartUpdate() = 0;
};

// The chart tab view around the view (its tab strip and its chart bar): what the document, the
// commands and the keys ask of the chart view about tabs and the bar goes on to it.
class IChartTabView {
public:
    virtual ~IChartTabView() = default;
    virtual void SelectTab(int tab) = 0;
    virtual void NextTab() = 0;
    virtual void PrevTab() = 0;
    virtual void SetChartBarText() = 0;
    virtual void CheckLineTypeButton(int lineType) = 0;
    virtual void CheckEventButton() = 0;
};

// What a key pressed in the view does (the key goes on to its default handling after it).
enum class ChartViewKey {
    kTab,
    kEnter,
    kSpace,
    kPageUp,
    kPageDown,
    kEnd,
    kHome,
    kUp,
    kDown,
    kLeft,
    kRight,
    kOther
};
enum class ChartKeyAction {
    kNone,
    kFocusList,       // Shift+Tab
    kFocusForm,       // Tab
    kUpdateSelected,  // Enter: command kUpdateSelected to the main window
    kFullChart,       // Space: command kFullChart to the main window
    kToList,          // the paging and arrow keys go to the stock list
    kPrevSheet,       // Ctrl+Left: the list's previous sheet
    kNextSheet,       // Ctrl+Right
    kPrevTab,         // Left: the previous chart tab
    kNextTab,         // Right
};
ChartKeyAction ChartViewKeyAction(ChartViewKey key, const plat::KeysHeld& held);

class CChartViewModel final : public IChartView {
public:
    static constexpr int kPanes = 6;
    static constexpr int kSlots = 4;
    static constexpr int kSingle = -1;  // the arrangement of the single chart

    // The record lock guards the stock fields a slot copies (null: none taken, tests).
    CChartViewModel(IChartViewWindow& window, IChartViewPeers& peers, CRegData& settings,
                    plat::RecordLock* recordLock);

    // Reads the held settings and the multi-chart kinds (the window's creation).
    void Create();

    // ---- IChartView ----
    int CurrentKind() const override { return arrangement_ != kSingle ? 4 : currentKind_; }
    void ShowStocks(int focused, const std::vector<CQuote*>& rows) override;
    std::vector<CStock*> GetShownStocks() const override;
    ChartViewSnapshot Snapshot() const override;
    bool IsMultiScreen() const override { return arrangement_ != kSingle || stockCount_ > 1; }
    void ReloadPeriod(int period, CStock* stock) override;
    void ReloadPanes() override;
    void RelayoutMultiStock() override;
    void UpdateIfChartMissing() override;
    void SelectKind(int kind, int arrangement) override;
    void SetArrangement(int arrangement) override;
    void SetMultiKind(int pane, int kind) override;
    void SetChartArea2(int value) override;
    void SetChartSignal(int value) override;
    int SignalMode() const override { return signalStrip_; }
    void CycleChartEvent() override;
    int EventMode() const override { return eventMode_; }
    void SetChartBackColor(int value) override;
    void SetChartShadow(int value) override;
    void SetChartStripe(int value) override;
    void RecolorKind(int kind) override;
    void RecalculateKind(int kind) override;
    void ReloadKind(int kind) override;
    // Forwarded to the tab view; nothing while there is none.
    void SelectTab(int tab) override;
    void NextTab() override;
    void PrevTab() override;
    void SetChartBarText() override;
    void CheckLineTypeButton(int lineType) override;
    void CheckEventButton() override;

    // The tab view sets itself while it lives (null: none).
    void SetTabView(IChartTabView* tabs) { tabs_ = tabs; }
    IChartTabView* TabView() const { return tabs_; }

    // ---- Slots ----
    // Fills one slot; true when what it shows changed. Slots outside 0-3 are refused.
    bool SetShownStock(int slot, CStock* stock, const ShownPosition& rowPosition);
    CStock* SlotStock(int slot) const;
    const ShownPosition& SlotPosition(int slot) const { return positions_[Clamped(slot)]; }

    // ---- Layout ----
    bool IsPaneVisible(int pane) const;
    // The kind pane i shows on the current screen.
    int PaneKind(int pane) const;
    // The layout in use: the arrangement's codes, -1 the single chart.
    int ActiveLayout() const;
    // Pane rectangles of a layout inside (x, y, w, h); panes outside it are left out (empty).
    static std::array<PaneRect, 4> LayoutRects(int layout, int x, int y, int w, int h);
    bool IsFitToWindow() const { return IsMultiScreen() || sizeMode_ != 0; }
    // The single chart at its base size, centred and scrollable.
    bool IsFixedSize() const {
        return arrangement_ == kSingle && stockCount_ <= 1 && sizeMode_ == 0;
    }
    void UpdatePaneLayout(bool setScroll);
    // The window's client size changed.
    void OnSize(int width, int height);
    // The wheel's new vertical scroll position (delta in 1/120 notches), from the scroll bar's
    // position, page and minimum.
    int WheelPosition(int pos, int page, int min, int delta) const;
    // The panes that show kind k (kinds above 3: none).
    std::vector<int> PanesOfKind(int kind) const;
    void InvalidateKind(int kind);
    void Redraw();
    bool IsKindShown(int kind) const { return Snapshot().IsKindShown(kind); }

    // ---- Copies ----
    // The plain copy's bitmap and panes for the screen and size mode shown now; Shift (read
    // through the key-state seam) stacks a 2x2 copy. Empty when there is nothing to copy.
    ChartCopyPlan CopyPlan() const;
    // Runs `copy` (the plain copy) inside the variant's temporary state: the redraw off, the
    // copying flag, the size mode, the event marks off and the temporary chart settings held on
    // the overlay, never stored. Everything is put back in reverse order on every exit, also when
    // `copy` throws (which then goes on to the caller).
    void CopyVariant(ChartCopyVariant variant, CChartSettingsOverlay& overlay,
                     const std::function<void()>& copy);

    // ---- Fields the window and the panes read ----
    int ViewKind() const { return currentKind_; }
    int Arrangement() const { return arrangement_; }
    int MultiKind(int pane) const { return multiKinds_[Clamped(pane)]; }
    int StockCount() const { return stockCount_; }
    int FocusIndex() const { return focusIndex_; }
    int Area2Mode() const { return area2Mode_; }
    int SignalStrip() const { return signalStrip_; }
    int BackColor() const { return backColor_; }
    int SizeMode() const { return sizeMode_; }
    void SetSizeMode(int mode) { sizeMode_ = mode; }
    bool IsCopying() const { return copying_; }
    void SetCopying(bool on) { copying_ = on; }
    // The event mode alone, neither stored nor reloaded (a copy holds ChartEvent on its overlay
    // and reloads the panes itself).
    void SetEventModeOnly(int mode) { eventMode_ = mode; }
    PaneRect Area() const { return {areaLeft_, areaTop_, areaWidth_, areaHeight_}; }

private:
    static int Clamped(int i) { return i < 0 ? 0 : (i > 3 ? 3 : i); }
    int LargestBaseWidth() const;
    int LargestBaseHeight() const;
    void ShowPanes(int x, int y, int w, int h);
    void LayoutPanes(int x, int y, int w, int h);
    // The position the slot takes for a new stock, by the folder the tree shows.
    ShownPosition PositionFor(CStock* stock, const ShownPosition& rowPosition) const;
    // The first shown stock's chart of the current kind is missing or thin.
    bool ChartMissing() const;

    IChartViewWindow& window_;
    IChartViewPeers& peers_;
    CRegData& settings_;
    plat::RecordLock* recordLock_;
    IChartTabView* tabs_ = nullptr;

    int currentKind_ = 1;
    std::array<int, 4> multiKinds_{1, 2, 3, 4};
    int arrangement_ = kSingle;
    int stockCount_ = 0;
    bool copying_ = false;
    int area2Mode_ = 0;
    int signalStrip_ = 1;
    int eventMode_ = 1;
    int focusIndex_ = 0;
    std::array<CStock*, 4> stocks_{};
    std::array<ShownPosition, 4> positions_;
    int sizeMode_ = 1;
    int backColor_ = 0;
    int areaLeft_ = 0, areaTop_ = 0, areaWidth_ = 0, areaHeight_ = 0;
    int clientWidth_ = 0, clientHeight_ = 0;
};
