/*
 * Isolates a test by changing process-wide state in constructors and putting it back in
 * destructors: environment variables for the folder and the single-variable guard, the message
 * sink for the recorder. Since the whole process shares that state, guards over the same variable
 * must end in the reverse order of their creation. The file helpers work in binary mode, so bytes
 * pass through unchanged.
 */
#include "TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testenv {

TempHome::TempHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mirel-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the real path is known
    // only afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    for (const char* var :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
        // A variable set to an empty text counts as set; keeping absent ones apart lets the
        // destructor unset them rather than leave them empty.
        if (const char* old = std::getenv(var)) {
            saved_.emplace_back(var, old);
        } else {
            unset_.push_back(var);
        }
    }
    std::filesystem::create_directories(root_ + "/config");
    std::filesystem::create_directories(root_ + "/data");
    std::filesystem::create_directories(root_ + "/home");
    std::filesystem::create_directories(root_ + "/cache");
    // The single-instance socket lives here: each test its own, so tests run side by side.
    std::filesystem::create_directories(root_ + "/run");
    std::filesystem::permissions(root_ + "/run", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
    setenv("HOME", (root_ + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
}

TempHome::~TempHome() {
    for (auto& [k, v] : saved_) setenv(k.c_str(), v.c_str(), 1);
    for (auto& k : unset_) unsetenv(k.c_str());
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which in a destructor would
    // end the process.
    std::filesystem::remove_all(root_, ec);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change below, as setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (saved_) {
        setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

CaptureMessages::CaptureMessages(int a) : answer(a) {
    plat::SetMessageSink(this);
}
CaptureMessages::~CaptureMessages() {
    plat::SetMessageSink(nullptr);
}

int CaptureMessages::Show(const std::string& text, const std::string& caption,
                          plat::MessageButtons buttons, plat::MessageIcon) {
    shown.push_back({text, caption, buttons});
    switch (buttons) {
        case plat::MessageButtons::YesNo:
            return answer;
        case plat::MessageButtons::OkCancel:
            // A No answers a question of OK and Cancel with Cancel.
            return answer == plat::kIdNo || answer == plat::kIdCancel ? plat::kIdCancel
                                                                      : plat::kIdOk;
        case plat::MessageButtons::Ok:
            break;
    }
    return plat::kIdOk;
}

std::string ReadFileBytes(const std::string& path) {
    // A file that can't be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FixturePath(const std::string& rel) {
    return std::string(MIREL_FIXTURES_DIR) + "/" + rel;
}

}  // namespace testenv
