// setup: installs mirel from the files beside it into the user's ~/.local/opt, or, with "/r",
// removes it again. See setup/core/Setup.h.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <wx/wx.h>

#include "platform/Messages.h"
#include "setup/SetupDesktop.h"
#include "setup/core/Setup.h"

int main(int argc, char** argv) {
    // The toolkit starts without reading the command line: setup's switches are its own.
    wxApp::SetInstance(new wxApp);
    static char arg0[] = "setup";
    static char* wxArgv[] = {arg0, nullptr};
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "setup: cannot open the display\n");
        return 1;
    }
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    // The text after the program's name, as one line.
    std::string command;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command += ' ';
        command += argv[i];
    }

    CWxSetupShell shell;
    CWxSetupUi ui;
    CSetup setup(shell);
    CSetupMessageSink messages([&setup] {
        return setup.Inf().title.empty() ? std::string("セットアップ") : setup.Inf().title;
    });
    plat::SetMessageSink(&messages);
    const int code = self.empty() ? 1 : setup.Run(ui, self, command);
    plat::SetMessageSink(nullptr);
    wxEntryCleanup();
    return code;
}
