// Plain panels standing where the main window's views go until they are built: each carries
// its pane's name (the window name) and shows it as a label.
#pragma once

#include <wx/wx.h>

#include "app/core/FrameLayout.h"

class CQuoDoc;

class CPlaceholderPane : public wxPanel {
public:
    CPlaceholderPane(wxWindow* parent, frame::Pane pane);
    frame::Pane Pane() const { return pane_; }
    // The view's first update once the document has started (nothing for a placeholder).
    void InitialUpdate(CQuoDoc& doc);

private:
    frame::Pane pane_;
};
