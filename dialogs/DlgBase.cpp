#include "dialogs/DlgBase.h"

#include <cmath>

#include "gui/UiFont.h"

namespace {

// The main window's density: the UI font was made for it.
int ReferenceDpi() {
    const wxWindow* main = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const int dpi = main != nullptr ? CDlgMeiryo::WindowDpi(main) : 96;
    return dpi > 0 ? dpi : 96;
}

}  // namespace

wxFont CreateScaledFont(const wxFont& font, int dpi) {
    wxFont scaled = font.IsOk() ? font : TheUiFont();
    // Heights in tenths of a point keep MulDiv's rounding without losing a fractional size.
    const int tenths = static_cast<int>(std::lround(scaled.GetFractionalPointSize() * 10));
    const int height = ScaleFontHeight(tenths, dpi, ReferenceDpi());
    if (height > 0) scaled.SetFractionalPointSize(height / 10.0);
    return scaled;
}

void SetFontOnChildren(wxWindow* window, const wxFont& font) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        child->SetFont(font);
        SetFontOnChildren(child, font);
    }
}

CDlgMeiryo::CDlgMeiryo(wxWindow* parent, wxWindowID id, const wxString& caption)
    : wxDialog(parent, id, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    Bind(wxEVT_DPI_CHANGED, &CDlgMeiryo::OnDpiChanged, this);
}

int CDlgMeiryo::WindowDpi(const wxWindow* window) {
    // FromDIP is the identity where the toolkit scales pixels (GTK), and the screen's scaling
    // where it does not (Windows): the same density the 96-DPI sizes were drawn for.
    return window != nullptr ? window->FromDIP(96) : 96;
}

int CDlgMeiryo::Dip96(int value) const {
    const int dpi = dpi_.LaidOut() ? dpi_.Current() : WindowDpi(this);
    return ScaleDpi(value, dpi);
}

wxSize CDlgMeiryo::Dip96(const wxSize& size) const {
    return wxSize(size.x < 0 ? size.x : Dip96(size.x), size.y < 0 ? size.y : Dip96(size.y));
}

void CDlgMeiryo::CancelOnEscape() {
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE) {
            event.Skip();
            return;
        }
        if (IsModal())
            EndModal(wxID_CANCEL);
        else
            Close();
    });
}

void CDlgMeiryo::InitDialog() {
    const CDialogDpi::Change change = dpi_.Init(WindowDpi(this));
    font_ = CreateScaledFont(TheUiFont(), change.to);
    SetFont(font_);
    SetFontOnChildren(this, font_);
    ApplyLayout(change.to, change.from);
}

void CDlgMeiryo::ChangeDpi(int newDpi) {
    const auto change = dpi_.OnChanged(newDpi);
    if (!change) return;  // not laid out yet: the first layout takes the new density
    font_ = CreateScaledFont(TheUiFont(), change->to);
    SetFont(font_);
    SetFontOnChildren(this, font_);
    ApplyLayout(change->to, change->from);
}

void CDlgMeiryo::ApplyLayout(int toDpi, int fromDpi) {
    if (GetSizer() == nullptr) {
        // Controls placed by hand: every rectangle scales, each value on its own.
        for (wxWindow* child : GetChildren()) {
            if (child->IsTopLevel()) continue;
            const wxRect r = child->GetRect();
            const DlgRect scaled = ScaleRect({r.x, r.y, r.width, r.height}, toDpi, fromDpi);
            child->SetSize(scaled.left, scaled.top, scaled.width, scaled.height);
        }
        const wxSize outer = GetSize();
        SetSize(ScaleDpi(outer.x, toDpi, fromDpi), ScaleDpi(outer.y, toDpi, fromDpi));
        return;
    }
    // Sizers place the controls; the fonts and the 96-DPI sizes set how large they are.
    if (size96_.IsFullySpecified()) {
        GetSizer()->SetSizeHints(this);
        wxSize wanted(ScaleDpi(size96_.x, toDpi), ScaleDpi(size96_.y, toDpi));
        wanted.IncTo(GetMinSize());
        SetSize(wanted);
    } else {
        GetSizer()->Fit(this);
        GetSizer()->SetSizeHints(this);
    }
    Layout();
}

void CDlgMeiryo::OnDpiChanged(wxDPIChangedEvent& event) {
    ChangeDpi(event.GetNewDPI().y);
    event.Skip();
}
