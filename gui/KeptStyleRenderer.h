// The program's renderer: the toolkit's own, with the column headers' buttons and the
// splitters' sashes drawn from style contexts kept for the run. The toolkit's renderer builds
// their style contexts (a header button: window, tree view, header, button; a sash: window,
// paned, separator; each matched against the whole theme) afresh for every one it draws: ~0.8 M
// instructions a header column and ~0.25 M a sash at every paint. These are made once per
// position (first, middle or last button) and scale, and only the state changes between
// draws. The calls and so the pixels are the toolkit renderer's own (GTK 3.20 and later; before
// that, and on a DC without a graphics context, the toolkit draws as before). A theme change
// reaches kept contexts as it reaches the toolkit's own.
#pragma once

#include <memory>

#include <wx/renderer.h>

class CKeptStyleRenderer : public wxDelegateRendererNative {
public:
    CKeptStyleRenderer();
    ~CKeptStyleRenderer() override;

    int DrawHeaderButton(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0,
                         wxHeaderSortIconType sortArrow = wxHDR_SORT_ICON_NONE,
                         wxHeaderButtonParams* params = nullptr) override;
    void DrawSplitterSash(wxWindow* win, wxDC& dc, const wxSize& size, wxCoord position,
                          wxOrientation orient, int flags = 0) override;

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
};

// Makes CKeptStyleRenderer the renderer every window draws with, unless it is already (UI
// thread, once the toolkit has started).
void UseKeptStyleRenderer();
