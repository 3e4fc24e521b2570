#include "data/common/MessageBox.h"

#include "platform/Messages.h"

namespace {
// The framework's message box took the program's name as its caption.
const char kCaption[] = "ミレル";
}  // namespace

int MessageBoxOk(const std::string& text) {
    return plat::ShowMessage(text, kCaption, plat::MessageButtons::Ok, plat::MessageIcon::Info);
}

int MessageBoxYesNo(const std::string& text) {
    return plat::ShowMessage(text, kCaption, plat::MessageButtons::YesNo,
                             plat::MessageIcon::Question);
}
