// Modal messages from the data layer. The GUI installs a sink that shows real message boxes;
// tests install one that records the texts and answers as told. Without a sink the message
// goes to stderr and the default answer is taken.
//
// A message may be raised on any thread: with workers running, the installed sink is a
// plat::MessageDispatcher (platform/MessageDispatcher.h), which hands a worker's message to the
// UI thread. No thread shows a message while it holds a record lock (asserted in debug builds).
#pragma once

#include <string>

namespace plat {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { Info, Warning, Error, Question };

// Answers use the Windows numbers the callers were written for.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual int Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                     MessageIcon icon) = 0;
};

void SetMessageSink(IMessageSink* sink);  // nullptr restores the stderr sink
int ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                MessageIcon icon);

}  // namespace plat
