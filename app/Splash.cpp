#include "app/Splash.h"

#include <wx/dcclient.h>

#include "gui/Dib.h"

// A borderless, unmovable window whose one child paints the picture.
class CWinSplash::Frame : public wxFrame {
public:
    Frame(wxWindow* parent, CDIB* dib, CWinSplash* owner)
        : wxFrame(parent, wxID_ANY, wxString(), wxPoint(0, 0),
                  wxSize(dib->GetWidth(), dib->GetHeight()),
                  wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP |
                      (parent != nullptr ? wxFRAME_FLOAT_ON_PARENT : 0)),
          dib_(dib),
          owner_(owner) {
        const wxSize size(dib->GetWidth(), dib->GetHeight());
        // GTK sizes a top-level window by what it holds, so the picture is painted by a child.
        auto* canvas = new wxWindow(this, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE);
        canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
        canvas->SetMinSize(size);
        canvas->Bind(wxEVT_PAINT, [this, canvas](wxPaintEvent&) {
            wxPaintDC dc(canvas);
            if (dib_ != nullptr) dib_->Draw(dc, 0, 0);
        });
        // No SetClientSize: on GTK it shrinks a borderless window not yet shown to 1 x 1.
    }
    ~Frame() override {
        if (owner_ != nullptr) owner_->window_ = nullptr;
    }
    // The splash closes: the picture is about to go and the window with it.
    void Forget() {
        owner_ = nullptr;
        dib_ = nullptr;
    }

private:
    CDIB* dib_;
    CWinSplash* owner_;
};

CWinSplash::CWinSplash() = default;

CWinSplash::~CWinSplash() {
    Close();
}

bool CWinSplash::Create(wxWindow* parent, int resource) {
    Close();
    auto dib = std::make_unique<CDIB>();
    if (!dib->LoadResourceBitmap(resource)) return false;
    dib->SetReveal(true);
    dib_ = std::move(dib);
    window_ = new Frame(parent, dib_.get(), this);
    window_->CentreOnScreen();
    window_->Show();
    // Paint now: start-up goes on without returning to the event loop until the splash closes.
    window_->Update();
    return true;
}

void CWinSplash::Close() {
    if (window_ != nullptr) {
        Frame* window = window_;
        window_ = nullptr;
        window->Forget();
        window->Hide();
        window->Destroy();
    }
    dib_.reset();
}

wxWindow* CWinSplash::Window() const {
    return window_;
}
