#include "gui/FontConfigLoad.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <system_error>

namespace {

std::atomic<bool> started{false};

}  // namespace

CFontConfigLoad::~CFontConfigLoad() {
    Wait();
}

bool CFontConfigLoad::Start() {
    if (started.exchange(true)) return false;
    try {
        // FcInit sets the process's current configuration (FcInitLoadConfigAndFonts would only
        // return one): the toolkit asks for exactly that one.
        worker_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CFontConfigLoad::Wait() {
    if (worker_.joinable()) worker_.join();
}
