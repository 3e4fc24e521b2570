// The start-up splash: a borderless window showing the splash picture, which slides up into
// view on its first paint.
#pragma once

#include <memory>

#include <wx/wx.h>

class CDIB;

class CWinSplash {
public:
    CWinSplash();
    ~CWinSplash();
    // Shows the picture of a bitmap resource centred on the screen; a picture that cannot be
    // loaded shows nothing. False when nothing is shown.
    bool Create(wxWindow* parent, int resource);
    void Close();
    wxWindow* Window() const;

private:
    class Frame;
    std::unique_ptr<CDIB> dib_;
    Frame* window_ = nullptr;
};
