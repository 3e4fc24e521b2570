// The program's renderer: the toolkit's own, with the column headers' button faces drawn from
// style contexts kept for the run. The toolkit's renderer builds a header button's style
// contexts (window, tree view, header, button, each matched against the whole theme) afresh for
// every button it draws: ~0.8 M instructions a column at every paint of a header. These are
// made once per position (first, middle or last button) and scale, and only the state changes
// between buttons. The calls and so the pixels are the toolkit renderer's own (GTK 3.20 and
// later; before that, and on a DC without a graphics context, the toolkit draws as before).
// A theme change reaches kept contexts as it reaches the toolkit's own.
#pragma once

#include <memory>

#include <wx/renderer.h>

class CHeaderRenderer : public wxDelegateRendererNative {
public:
    CHeaderRenderer();
    ~CHeaderRenderer() override;

    int DrawHeaderButton(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0,
                         wxHeaderSortIconType sortArrow = wxHDR_SORT_ICON_NONE,
                         wxHeaderButtonParams* params = nullptr) override;

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
};

// Makes CHeaderRenderer the renderer every window draws with, unless it is already (UI
// thread, once the toolkit has started).
void UseHeaderRenderer();
