// What saving the options does beyond the settings store: the timer, the fetchers' sessions,
// the notifications, the list, the notified-stocks window and the fee plans. The options
// sheet and the first-start wizard reach the rest of the program only through this; tests
// record it.
//
// Contract: every call comes from the UI thread. HasDocument() false means the sheet runs
// before the document exists (or after it is gone): the pages then skip the document's side
// effects and the Calc page shows no plans.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQuoDoc;
class IMainFrame;

class IOptionsEffects {
public:
    virtual ~IOptionsEffects() = default;

    virtual bool HasDocument() const = 0;
    // Kills and re-creates timer 1 from the stored automatic-update settings.
    virtual void ArmAutoUpdateTimer() = 0;
    // The chart fetchers 1 and 2 (2 only: the others keep theirs) and the quote fetchers 1-4
    // drop their sessions, so that the next request opens one with the new settings.
    virtual void CloseChartSessions() = 0;
    virtual void CloseQuoteSessions() = 0;
    // Re-reads the notification settings and recomputes every stock's notification values.
    virtual void RefreshAlarms() = 0;
    // The sheet the list remembers for the tree's current folder kind; 0 when there is no list
    // or no folder.
    virtual uint32_t RememberedListSheet() const = 0;
    // Refills and redraws every row of the list.
    virtual void RefreshListRows() = 0;
    // The notified-stocks window re-reads its display options.
    virtual void RefreshExtractOptions() = 0;

    // The fee plans in plan-set order (empty without a document), the index of the plan a
    // name selects (the built-in plan's when none has it), the name of the plan an index
    // selects (the built-in plan's for an unknown index), and the portfolio's snapshots
    // re-based on the plan of an index.
    virtual std::vector<std::string> FeePlanNames() const = 0;
    virtual int FindFeePlan(const std::string& name) const = 0;
    virtual std::string FeePlanName(int index) const = 0;
    virtual void ReloadTaxes(int index) = 0;
};

// The sheet of the base-price columns: the list refills its rows when the alarm settings
// change while it shows this sheet.
constexpr uint32_t kBasePriceSheet = 0x10;

// The running program's effects: the document (may be null) and the main frame (may be null).
// A window that does not exist yet is skipped. Two pieces are not reachable through the
// document's interfaces and are handed in by whoever owns them: the list's remembered sheet
// (by folder kind) and the notified-stocks window's refresh.
//
// The fetchers' sessions are the document's update engine's (ResetChartSessions and
// ResetQuoteSessions; nothing without an engine).
class CDocOptionsEffects : public IOptionsEffects {
public:
    CDocOptionsEffects(CQuoDoc* document, IMainFrame* frame);

    void SetListSheetQuery(std::function<uint32_t(int kind)> query) {
        listSheet_ = std::move(query);
    }
    void SetExtractRefresher(std::function<void()> refresh) {
        refreshExtract_ = std::move(refresh);
    }

    bool HasDocument() const override { return document_ != nullptr; }
    void ArmAutoUpdateTimer() override;
    void CloseChartSessions() override;
    void CloseQuoteSessions() override;
    void RefreshAlarms() override;
    uint32_t RememberedListSheet() const override;
    void RefreshListRows() override;
    void RefreshExtractOptions() override;
    std::vector<std::string> FeePlanNames() const override;
    int FindFeePlan(const std::string& name) const override;
    std::string FeePlanName(int index) const override;
    void ReloadTaxes(int index) override;

private:
    CQuoDoc* document_;
    IMainFrame* frame_;
    std::function<uint32_t(int)> listSheet_;
    std::function<void()> refreshExtract_;
};
