// The new-version notice, once per run, from the first quote worker: when a released version
// is newer than both the one last announced (System CheckVersion) and this program, the user
// is asked whether to open the product's home page; either answer records the version.
//
// The run's check is marked in the application flags (appflag::kVersionChecked) whatever
// happened, also when the check is off or the version could not be fetched, so it is tried
// once per run. Calls are serialised: a second worker arriving while the first waits for the
// answer waits too, then finds the check done.
#pragma once

#include <functional>

class CAppFlags;
class CRegData;
class IUpdateEngine;

// The question, as the user sees it.
extern const char kNewVersionQuestion[];

// Runs on a worker; the question goes through the message sink (which waits for the UI; a
// stop answers No). `openHome` opens the product's home page; it is called on the calling
// thread, so it must hand the opening to the UI thread itself. `checkEnabled` is
// Option\Update VersionCheck.
void NoticeNewVersion(CAppFlags& flags, CRegData& settings, IUpdateEngine& engine,
                      bool checkEnabled, const std::function<void()>& openHome);
