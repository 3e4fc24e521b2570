// The new-version notice, once per run, from the first quote worker: when a released version
// is newer than both the one last announced (System CheckVersion) and this program, the user
// is asked whether to open the product's home page; either answer records the version.
#pragma once

#include <functional>

class CAppFlags;
class CRegData;
class IUpdateEngine;

// Runs on a worker; the question goes through the message sink (which waits for the UI).
// `openHome` opens the product's home page. `checkEnabled` is Option\Update VersionCheck.
void NoticeNewVersion(CAppFlags& flags, CRegData& settings, IUpdateEngine& engine,
                      bool checkEnabled, const std::function<void()>& openHome);
