// CWinTabCtrl: the owner-drawn tab strip under the list, the tree, the form and the chart: a
// row of button tabs, each as wide as its icon, caption and padding, painted with a themed
// gradient (or a solid fill) that shows pressed while the mouse is held on it. Size steps 1-5
// choose the icon size, the tab height and the font (views/core/ListTabs.h: TabGeometry).
//
// A click selects the tab under the mouse when the button is released over it; Left/Right
// select the neighbour at once; either sends EVT_WINTAB_CHANGED with the new index. Other keys
// go to the key hook first (the owner's Tab and Ctrl+Tab).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/font.h>
#include <wx/panel.h>

#include "chart/core/GraphBase.h"
#include "doc/ViewInterfaces.h"
#include "gui/CanvasGdi.h"
#include "gui/TextMeasurer.h"
#include "views/core/ListTabs.h"

wxDECLARE_EVENT(EVT_WINTAB_CHANGED, wxCommandEvent);

// A plain window that draws everything itself: as a wxControl each of its DCs asked GTK's style
// for a control's colours and font, which the strip never uses.
class CWinTabCtrl : public wxWindow {
public:
    // A strip at size step `step` with the images of `load`: set up once, at the size it shows.
    CWinTabCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, int step = 1,
                std::function<std::vector<wxBitmap>(int)> load = {});

    // ---- Tabs ----
    void DeleteAllItems();
    void InsertItem(const ListTab& tab);
    int GetItemCount() const { return static_cast<int>(tabs_.size()); }
    const ListTab& GetItem(int index) const { return tabs_[static_cast<size_t>(index)]; }
    int GetCurSel() const { return selected_; }
    // Selects without an event; -1 for none.
    void SetCurSel(int index);
    // The tab under a client point (its whole button), -1 when none.
    int HitTest(const wxPoint& point) const;
    wxRect ItemRect(int index) const;
    // The tab pressed now (the mouse held on it), -1 when none.
    int PressedItem() const { return pressed_; }

    // ---- Size step and images ----
    // The images of the tabs by image index, from `load(iconSize)`, for the step.
    void SetImageLoader(std::function<std::vector<wxBitmap>(int)> load) { load_ = std::move(load); }
    // Step 1-5 (1: by the DPI flags): icons, tab height and font follow.
    void SetTabSize(int step);
    int TabStep() const { return step_; }
    const ListTabGeometry& Geometry() const { return geometry_; }
    const wxFont& TabFont() const { return measurer_.Font(); }
    // The height the strip needs: the tabs with a margin of 1 above and 1 below, plus the 3
    // rows of the frame a tab row keeps (the pane takes the row less those).
    int RowHeight() const { return geometry_.height + 5; }

    // Called first with every key; true when it took the key.
    void SetKeyHook(std::function<bool(wxKeyEvent&)> hook) { keyHook_ = std::move(hook); }

    // Paints the strip into dc as it shows (offscreen renders).
    void PaintTo(wxDC& dc);

    wxSize DoGetBestSize() const override;
    bool AcceptsFocus() const override { return true; }

private:
    void Relayout();
    void SelectByUser(int index);
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void DrawTab(wxDC& dc, int index) const;

    std::vector<ListTab> tabs_;
    std::vector<wxRect> rects_;
    int selected_ = -1;
    int pressed_ = -1;  // the tab the button went down on
    int hover_ = -1;    // the tab under the mouse while pressed
    int toolTipTab_ = -1;
    int step_ = 1;
    ListTabGeometry geometry_;
    int lineHeight_ = 0;  // of the tab font
    std::vector<wxBitmap> images_;
    std::function<std::vector<wxBitmap>(int)> load_;
    std::function<bool(wxKeyEvent&)> keyHook_;
    CListTextMeasurer measurer_;
    CGraphBase graph_{CCanvasGdi::Shared()};
};

// A pane that holds its views above a tab strip along its bottom edge (the tree, list, form and
// chart panes). The strip is as tall as its own row, never below the size step's least height,
// the views fill the area above it (or lie there as the pane's LayoutBody places them), and a
// shadow line lies between the two; the panes share one stored size step.
class CTabPane : public wxPanel, public ITabPane {
public:
    CWinTabCtrl* TabStrip() const { return tabs_; }
    // ITabPane: the size step 1-5 of the tabs.
    void SetTabSize(int step) override;
    int TabSize() const { return tabSize_; }
    // The height the tab row takes (at least the step's minimum).
    int TabRowHeight() const;

protected:
    explicit CTabPane(wxWindow* parent);
    // Makes the strip with its tab pictures at the stored size step, below the views (made
    // before it, so that they come first in the tab order); the views are laid out from then on.
    void MakeTabStrip(std::vector<wxWindow*> views,
                      std::function<std::vector<wxBitmap>(int size)> images);
    // A view made after the strip (at its first use): laid out with the others, before the
    // strip in the tab order.
    void AddView(wxWindow* view);
    // Places the views in the body above the strip, (0, 0, width, height): each fills it.
    virtual void LayoutBody(int width, int height);
    const std::vector<wxWindow*>& Views() const { return views_; }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    CWinTabCtrl* tabs_ = nullptr;
    std::vector<wxWindow*> views_;
    int tabSize_ = 1;
};
