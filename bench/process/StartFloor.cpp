// The floor of the start-up benchmark (bench/gui/StartupProcessBench): a process that reads
// every file of the profile (the settings and the data folder) and shows an empty frame, ending
// at once at the first idle time after the frame has painted.
#include <unistd.h>
#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

size_t ReadEveryFile(const std::string& folder) {
    size_t bytes = 0;
    std::error_code ec;
    std::vector<char> buffer(1 << 16);
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0)
            bytes += static_cast<size_t>(in.gcount());
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    size_t bytes = 0;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        if (const char* folder = std::getenv(var)) bytes += ReadEveryFile(folder);
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("floor"), wxDefaultPosition,
                              wxSize(1024, 768));
    auto* panel = new wxPanel(frame);
    bool painted = false;
    panel->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& e) {
        painted = true;
        e.Skip();
    });
    wxTheApp->Bind(wxEVT_IDLE, [&painted, bytes](wxIdleEvent& e) {
        e.Skip();
        if (painted) _exit(bytes > 0 ? 0 : 6);  // as the probe ends: the shutdown is not timed
    });
    frame->Show();
    wxTheApp->OnRun();
    return 5;
}
