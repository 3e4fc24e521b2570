// The busy cursor of a model's BusyHook (doc/BusyScope.h): shown over the program's windows
// while `window`'s top-level window is on the screen. Before that window first shows (the
// start fills its first folder then) nobody can see a cursor, and the theme's watch cursor
// would be loaded for nothing. Scopes may nest; each end undoes only what its begin did.
// UI thread only.
#pragma once

#include <wx/window.h>

#include "doc/BusyScope.h"

BusyHook BusyCursorHook(wxWindow* window);
