// Popups of a frame's menu bar whose items are made when GTK first shows the popup, with every
// key the items would bind acting exactly as before.
//
// wx makes each item's GTK widget as it is appended (~0.12 M instructions an item); most popups
// are never opened in a session. But an item whose label has a key after a tab binds that key in
// its menu's GtkAccelGroup, which the frame's window asks before the focused widget, so a popup
// left empty would hand e.g. Ctrl+C to a text field until it was first opened. Until its popup is
// made, each of those keys lives in one GtkAccelGroup of the frame's own, asked at the same point;
// pressing it makes the popup's items and hands the key to GTK's accelerator groups again, where
// the new item answers it as always (insensitive: the key goes on to the focused widget; a check
// item toggles). A popup is made at its first "show", which GTK emits before it measures or maps
// it, whatever opened it (a click, F10, a mnemonic, an arrow key from the next popup).
//
// Invariant: every key of a popup not yet made is in the frame's group and none of a popup made;
// a popup is made once. UI thread only; lives no longer than the frame and its menu bar.
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <vector>

class CDeferredMenus {
public:
    // Fills an empty popup with its items (wx's Append, as an eager build would).
    using Fill = std::function<void(wxMenu* popup)>;
    // A key as an item's label gives it after the tab: wxACCEL_* flags and a wx key code.
    struct Key {
        int flags;
        int keyCode;
    };

    explicit CDeferredMenus(wxFrame& frame);
    ~CDeferredMenus();
    CDeferredMenus(const CDeferredMenus&) = delete;
    CDeferredMenus& operator=(const CDeferredMenus&) = delete;

    // Whether the key can stand in the frame's group as wx would bind it (others: make the popup
    // now).
    static bool CanDefer(const Key& key);
    // `popup` is a popup of the frame's menu bar (set already), empty; `fill` makes its items and
    // `keys` are the keys they bind. All keys must pass CanDefer.
    void Defer(wxMenu* popup, const std::vector<Key>& keys, Fill fill);
    // Makes the popup's items now if it is still waiting; true when it was.
    bool Make(wxMenu* popup);
    void MakeAll();
    bool IsWaiting(const wxMenu* popup) const;
    // The frame's group (tests compare its keys with those the items bind).
    void* AccelGroup() const { return group_; }

    struct Waiting;  // one popup not made yet: its closures and its "show" handler

private:
    wxFrame& frame_;
    void* group_ = nullptr;   // GtkAccelGroup*, attached to the frame's window
    void* window_ = nullptr;  // GtkWindow* (a weak pointer: null once destroyed)
    std::vector<std::unique_ptr<Waiting>> waiting_;
};
