// The modal messages of the data layer and the views. They go through the message interface,
// which the GUI binds to real message boxes and tests capture.
#pragma once

#include <string>

// Shows the text with an OK button; returns plat::kIdOk.
int MessageBoxOk(const std::string& text);
// Shows the text with Yes and No buttons; returns plat::kIdYes or plat::kIdNo.
int MessageBoxYesNo(const std::string& text);
