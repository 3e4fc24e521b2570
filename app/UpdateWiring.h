// The program's update engine on its real parts: page fetches over the HTTP client to the
// configured hosts (SiteConfig, so MIREL_SITE_BASE moves them all), the windows' UI bridge and
// poster, the main window for the posted commands, the product home and the wait cursor, the
// program's sound player, and the windows the starters read (the list's rows and selection,
// the tree's watch-list folders, the list's automatic sort, the chart view).
//
// Lifetime: made once the document has started and the main window is built; the document
// uses it from SetUpdateEngine on. It must be destroyed after the document's close has joined
// its workers and before the document and the bridge go. The sources look the windows up
// through the document at each call, so a view gone since gives nothing; the main window is
// held by a weak reference. UI thread only.
#pragma once

#include <memory>

class CMainFrame;
class CQuoDoc;
class CUiBridge;
class CUpdateEngine;

std::unique_ptr<CUpdateEngine> MakeProgramUpdateEngine(CQuoDoc& doc, CMainFrame& frame,
                                                       CUiBridge& bridge);
