#include "app/Splash.h"

#include <wx/dcclient.h>

#include "app/Dib.h"

// A borderless, unmovable window that only paints the picture.
class CWinSplash::Frame : public wxFrame {
public:
    Frame(wxWindow* parent, CDIB* dib, CWinSplash* owner)
        : wxFrame(parent, wxID_ANY, wxString(), wxPoint(0, 0),
                  wxSize(dib->GetWidth(), dib->GetHeight()),
                  wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP |
                      (parent != nullptr ? wxFRAME_FLOAT_ON_PARENT : 0)),
          dib_(dib),
          owner_(owner) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetClientSize(dib->GetWidth(), dib->GetHeight());
        Bind(wxEVT_PAINT, &Frame::OnPaint, this);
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
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        if (dib_ != nullptr) dib_->Draw(dc, 0, 0);
    }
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
