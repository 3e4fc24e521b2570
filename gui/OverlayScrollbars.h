// Scroll bars drawn as overlay indicators take their indicator style before the window first
// shows, so the show does not start a style transition on them.
//
// A GTK scrolled window with overlay scrolling marks its scroll bars as indicators only when it
// is realized, i.e. when the window is mapped, after the first layout. The marking changes
// their style, and the theme eases that change over 300 ms: every frame of it restyles the
// scroll bars, and every restyle of a scroll bar lays the window out again (18 layouts in the
// first 300 ms, ~8 M instructions each at start). Marked before the first style is computed,
// the scroll bars start with the style they end with; nothing else changes (the indicators are
// hidden until the user scrolls or points at them, then fade in as before).
#pragma once

#include <wx/window.h>

// Marks the indicator scroll bars of every scrolled window inside `top` (itself included) that
// is not realized yet and will use overlay indicators when it is. Call before the first show.
// UI thread.
void MarkOverlayScrollbars(wxWindow* top);
