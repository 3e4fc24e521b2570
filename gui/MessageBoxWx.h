// A message box as the program's message sinks show one: the buttons and icon the caller asks
// for, the button texts Japanese whatever the locale, the answer in the callers' numbers
// (plat::kIdOk and the others).
#pragma once

#include <string>

#include <wx/wx.h>

#include "platform/Messages.h"

int ShowMessageBoxWx(wxWindow* parent, const std::string& text, const std::string& caption,
                     plat::MessageButtons buttons, plat::MessageIcon icon);
