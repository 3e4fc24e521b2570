// What the document, the update engine and the views call of the main frame. The frame
// implements it on the UI thread; workers reach it only through the UI bridge (UiBridge.h),
// which runs each call on the UI thread in order.
#pragma once

#include <vector>

class CStock;

class IMainFrame {
public:
    virtual ~IMainFrame() = default;

    // ---- Update progress (kind 1 quotes, 2 notice mail, 3 charts) ----
    virtual void ShowUpdateStarted(int kind) = 0;
    virtual void ShowUpdateProgress(int kind, int done, int total) = 0;
    virtual void ShowUpdateFinished(int kind) = 0;
    // Fetch time-outs: arm timer 2-9 for Option\Stock Time seconds, or disarm it.
    virtual void ArmFetchTimer(int timerId) = 0;
    virtual void KillFetchTimer(int timerId) = 0;
    // Re-reads the automatic update's settings and arms timer 1 again.
    virtual void ArmAutoUpdateTimer() = 0;

    // ---- Windows the frame owns ----
    // The notified-stocks window (mode 0 after an update, 1 on the command).
    virtual void ShowExtract(const std::vector<CStock*>& stocks, int mode) = 0;
    virtual bool IsPropertiesVisible() const = 0;
    // Stores the properties window's position and hides it.
    virtual void HideProperties() = 0;

    // The status bar's counts again, now.
    virtual void UpdateStatusBar() = 0;
};
