// Workers reach the windows only through here. Update messages (what the list, the form, the
// chart view and the frame must redraw) are posted with their payload by value and handed, on
// the UI thread, to the receiver registered at that moment, or dropped when there is none.
// The frame's worker entry points run on the UI thread in the order they were called.
//
// Every call is posted through one PostToUi (wxWidgets: CallAfter), which runs its functions
// in posting order, so the calls of one thread reach the UI in that thread's order. Receivers
// and the frame are looked up when the UI thread runs the call, not when it was posted: a view
// gone since is never called. A bridge destroyed while calls wait leaves them doing nothing.
// SetReceiver and SetFrame belong to the UI thread; the other calls may come from any thread
// while the bridge lives.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CStock;
class IMainFrame;

enum class UpdateMsg {
    kRowIcons = 1,       // list: row icons of stocks being updated
    kRowsUpdated = 2,    // list: redraw rows of stocks just updated
    kChartPeriod = 3,    // chart view: reload `period` for `stock`
    kRefreshAll = 4,     // list: refresh all rows
    kSummaryRows = 5,    // list: redraw summary rows
    kRowCounts = 6,      // list: update the row counts
    kSort = 7,           // list: sort again
    kFormRefresh = 8,    // form: refresh the shown stock
    kChartsRedraw = 10,  // chart view: redraw every chart
    kNotified = 14,      // frame: the notified stocks
};

struct UpdateMessage {
    UpdateMsg msg;
    int period = 0;
    CStock* stock = nullptr;
    std::vector<CStock*> stocks{};  // kNotified: owned by the message
};

class IUpdateReceiver {
public:
    virtual ~IUpdateReceiver() = default;
    virtual void OnUpdateMessage(const UpdateMessage& message) = 0;
};

class CUiBridge {
public:
    using PostToUi = std::function<void(std::function<void()>)>;
    enum class Target { kList, kForm, kChart, kFrame };

    explicit CUiBridge(PostToUi post);
    ~CUiBridge();
    CUiBridge(const CUiBridge&) = delete;
    CUiBridge& operator=(const CUiBridge&) = delete;

    // The target a message goes to: the list, the form, the chart view or the frame.
    static Target TargetOf(UpdateMsg msg);

    // UI thread: the receiver of a target's messages from now on (null: drop them). kNotified
    // goes to the kFrame receiver, or without one to the frame's ShowExtract (mode 0).
    void SetReceiver(Target target, IUpdateReceiver* receiver);
    void SetFrame(IMainFrame* frame);

    // Any thread.
    void Post(UpdateMessage message);
    void ShowUpdateStarted(int kind);
    void ShowUpdateProgress(int kind, int done, int total);
    void ShowUpdateFinished(int kind);
    void ArmFetchTimer(int timerId);
    void KillFetchTimer(int timerId);

private:
    struct State;
    // Posts `call`, to run on the UI thread with the state, unless the bridge is gone by then.
    void PostCall(std::function<void(State&)> call);

    std::shared_ptr<State> state_;
    PostToUi post_;
};
