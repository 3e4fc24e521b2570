/*
 * Remembers a window's normal rectangle by copying its current one on size and move events, but
 * only while it is shown and neither minimised nor maximised. Apply seeds that value from the
 * settings before showing the window, and the two getters give back what is to be stored.
 */
#include "app/WindowPlacement.h"

#include "gui/OverlayScrollbars.h"

CWindowPlacement::CWindowPlacement(wxTopLevelWindow* window) : window_(window) {
    normal_ = window_->GetRect();
    window_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        Track();
        // Skip passes the event on; without it the window's own size handling, such as its layout,
        // would not run.
        e.Skip();
    });
    window_->Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
        Track();
        e.Skip();
    });
}

void CWindowPlacement::Track() {
    if (window_->IsShown() && !window_->IsIconized() && !window_->IsMaximized())
        normal_ = window_->GetRect();
}

void CWindowPlacement::Apply(const frame::Rect& stored, int showCommand) {
    if (frame::UsesStoredRect(stored)) {
        normal_ = wxRect(stored.left, stored.top, stored.Width(), stored.Height());
        window_->SetSize(normal_);
    }
    // Before the show: otherwise the scroll bars' style eases into its indicator form over the
    // window's first 300 ms, laying the whole window out again at every frame.
    if (!window_->IsShown()) MarkOverlayScrollbars(window_);
    window_->Show();
    switch (frame::ShowStateOf(showCommand)) {
        case frame::ShowState::kMinimized:
            window_->Iconize(true);
            break;
        case frame::ShowState::kMaximized:
            window_->Maximize(true);
            break;
        case frame::ShowState::kNormal:
            break;
    }
    window_->Raise();
    if (!frame::UsesStoredRect(stored)) normal_ = window_->GetRect();
}

frame::Rect CWindowPlacement::NormalRect() const {
    // wxRect's right and bottom are the last pixels inside, so one is added: left 100 and width
    // 800 give 899, stored as 900.
    return frame::Rect{normal_.GetLeft(), normal_.GetTop(), normal_.GetRight() + 1,
                       normal_.GetBottom() + 1};
}

int CWindowPlacement::StoredShow() const {
    return frame::StoredShowCommand(window_->IsIconized(), window_->IsMaximized());
}
