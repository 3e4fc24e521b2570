// The new-version notice's question and its rule: a released version is announced when it is
// newer than both the one last announced (System CheckVersion) and this program. The update
// engine's first quote worker asks it once per run (CUpdateEngine::NoticeNewVersion).
#pragma once

// The question, as the user sees it.
extern const char kNewVersionQuestion[];

// Whether `released` (0 when its download failed) is to be announced, given the version last
// announced.
bool IsVersionToAnnounce(int released, int announced);
