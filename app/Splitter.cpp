#include "app/Splitter.h"

#include "app/core/FrameLayout.h"

CWinSplitter::CWinSplitter(wxWindow* parent, const wxString& name, bool border)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxSP_LIVE_UPDATE | (border ? wxSP_3D : wxSP_3DSASH), name) {
    Bind(wxEVT_SIZE, &CWinSplitter::OnSize, this);
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CWinSplitter::OnSashChanged, this);
}

void CWinSplitter::SetKeep(bool keep, int width) {
    keep_ = keep;
    kept_ = width;
}

int CWinSplitter::Extent() const {
    const wxSize size = GetClientSize();
    return GetSplitMode() == wxSPLIT_VERTICAL ? size.x : size.y;
}

void CWinSplitter::OnSize(wxSizeEvent& event) {
    // Set the sash first: the splitter's own handler then lays the panes out around it.
    if (keep_ && IsSplit()) {
        if (auto first = frame::KeptFirstColumn(Extent(), GetSashSize(), kept_))
            SetSashPosition(*first, false);
    }
    event.Skip();
}

void CWinSplitter::OnSashChanged(wxSplitterEvent& event) {
    // The event rises through nested splitters: only this splitter's own drag counts.
    if (event.GetEventObject() == this && keep_ && IsSplit())
        kept_ = Extent() - event.GetSashPosition() - GetSashSize();
    event.Skip();
}
