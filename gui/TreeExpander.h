// The trees' expander arrows (the "▶" of a closed folder, the "▼" of an open one), drawn by the
// program where they are the toolkit's default theme's arrows. GTK draws them from the icon
// theme: the first arrow drawn makes it read the whole icon theme and load its SVG reader, the
// largest single cost of the main window's first paint, for two 16-pixel triangles that no
// other window at start needs. Here they are drawn as GTK draws them: the same icon, scaled to
// the theme's expander size, in the colour the theme gives the expander's state (closed, open,
// under the mouse), byte for byte the pixels GTK puts there.
//
// Contract: InstallTreeExpanders runs once on the UI thread after the toolkit has started and
// before the first tree paints; every tree of the process then draws its arrows through it.
// Where the arrows would not be these (another GTK theme, a theme of that name in a folder of
// the user's or the system's, a user style sheet, another icon for them in the icon theme,
// a right-to-left desktop), the toolkit keeps drawing them.
#pragma once

#include <string>

// What decides whether the program draws the arrows, read from the toolkit and the files.
struct TreeExpanderSetting {
    std::string themeName;        // GtkSettings' gtk-theme-name
    std::string iconThemeName;    // GtkSettings' gtk-icon-theme-name
    bool rightToLeft = false;     // the toolkit's default text direction
    bool userStyleSheet = false;  // $XDG_CONFIG_HOME/gtk-3.0/gtk.css exists
    bool themeFolder = false;     // a folder of the theme's name holds a gtk-3.0 style
    // The icon files GTK would read for the closed and the open arrow: the first of the icon
    // theme's scalable "ui" folders holding an icon of that name, and in it the SVG file (empty
    // when there is none, or when a picture in another format comes first there).
    std::string closedIcon;
    std::string openIcon;
};

// True when the arrows GTK would draw are the ones drawn here.
bool ExpandersDrawnHere(const TreeExpanderSetting& setting);

// The setting of this process: the toolkit's settings and the files GTK would read.
TreeExpanderSetting ReadTreeExpanderSetting();

// Makes every tree draw its arrows here when ExpandersDrawnHere says so. Returns whether it did.
bool InstallTreeExpanders();
