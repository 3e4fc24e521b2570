// A splitter that can keep the width of its last column: once told to keep it, a resize gives
// the first column what is left, and the width the user drags the last column to is kept.
#pragma once

#include <wx/splitter.h>
#include <wx/wx.h>

class CWinSplitter : public wxSplitterWindow {
public:
    CWinSplitter(wxWindow* parent, const wxString& name, bool border);

    // Set before the split: keep the last column (or row) at `width` on every resize.
    void SetKeep(bool keep, int width);
    int KeptWidth() const { return kept_; }

private:
    void OnSize(wxSizeEvent& event);
    void OnSashChanged(wxSplitterEvent& event);
    int Extent() const;

    bool keep_ = false;
    int kept_ = 0;
};
