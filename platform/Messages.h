// Modal messages from the data layer. The GUI installs a sink that shows real message boxes;
// tests install one that records the texts and answers as told. Without a sink the message
// goes to stderr and the default answer is taken.
//
// A message may be raised on any thread: with workers running, the installed sink is a
// plat::MessageDispatcher (platform/MessageDispatcher.h), which hands a worker's message to the
// UI thread. No thread shows a message while it holds a record lock (asserted in debug builds).
#pragma once

#include <string>
#include <vector>

namespace plat {

enum class MessageButtons { Ok, YesNo, OkCancel };
enum class MessageIcon { Info, Warning, Error, Question };

// Answers use the Windows numbers the callers were written for.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// The answer of a message no one answered (held, cancelled or shown on stderr): No for a
// question, Cancel for OK/Cancel, OK for OK.
int DefaultAnswer(MessageButtons buttons);

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual int Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                     MessageIcon icon) = 0;
    // A close is about to wait for the workers: a sink that lets workers wait for an answer
    // answers them as a cancel does (plat::MessageDispatcher); others have none waiting.
    virtual void CancelWaiting() {}
};

void SetMessageSink(IMessageSink* sink);  // nullptr restores the stderr sink
int ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                MessageIcon icon);
// The installed sink's CancelWaiting: no worker is left waiting for the UI thread.
void CancelWaitingMessages();

struct HeldMessage {
    std::string text, caption;
    MessageButtons buttons;
    MessageIcon icon;
};

// Shows held messages in order, on the calling thread (call it without a record lock).
void ShowHeld(const std::vector<HeldMessage>& messages);

// Holds back the messages the constructing thread raises while the object lives: work done
// under a record lock, where nothing may be shown, keeps what it would have said. A held
// question takes its default answer (No). Show passes them on once the lock is gone; what is
// still held at destruction goes to stderr. Holds do not nest.
class HoldMessages {
public:
    HoldMessages();
    ~HoldMessages();
    HoldMessages(const HoldMessages&) = delete;
    HoldMessages& operator=(const HoldMessages&) = delete;
    // Ends the hold and shows what was held, in order (call it without a record lock).
    void Show();
    // Ends the hold and hands over what was held, for another thread to show (ShowHeld).
    std::vector<HeldMessage> Take();
    const std::vector<HeldMessage>& Held() const { return held_; }

private:
    std::vector<HeldMessage> held_;
    bool holding_ = true;
};

}  // namespace plat
