/*
 * Builds the ordered list of fee plans and looks plans up by index or name. Loading puts the
 * shared built-in plan first, then collects, sorts and wraps the fee files, whose contents are not
 * read until a plan is first priced. Both lookups fall back to the built-in plan, so they give a
 * usable plan even before loading.
 */
#include "data/money/DocSec.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/settings/RegData.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"

namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool HasFeeExtension(const std::string& name) {
    if (name.size() < 4) return false;
    const std::string ext = name.substr(name.size() - 4);
    return ext[0] == '.' && AsciiUpper(ext[1]) == 'F' && AsciiUpper(ext[2]) == 'E' &&
           AsciiUpper(ext[3]) == 'E';
}

// Name order as the Windows file system lists a folder: letters without regard to case, then
// the CP932 byte order.
bool NameBefore(const std::string& a, const std::string& b) {
    std::string ua = a, ub = b;
    std::transform(ua.begin(), ua.end(), ua.begin(), AsciiUpper);
    std::transform(ub.begin(), ub.end(), ub.begin(), AsciiUpper);
    const int c = plat::Cp932Compare(ua, ub);
    // Names that differ only in letter case tie above; comparing the originals gives them a fixed
    // order.
    return c != 0 ? c < 0 : plat::Cp932Compare(a, b) < 0;
}

}  // namespace

void CDocSec::LoadFromFolder(const std::string& installFolder) {
    // Reloading destroys the file plans, so pointers to them obtained earlier must not be used
    // afterwards; the built-in plan survives.
    plans_.clear();
    owned_.clear();

    // The built-in plan already holds its schedule; it only takes its place first.
    CFees& builtIn = BuiltInFees();
    builtIn.SetIndex(Count());
    plans_.push_back(&builtIn);
    if (installFolder.empty()) return;

    const std::string folder = plat::JoinPath(installFolder, "fee");
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // A separate error code keeps one unreadable entry from ending the scan, which stops as
        // soon as ec is set.
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        const std::string name = it->path().filename().string();
        // Names that are not UTF-8 cannot be shown as plan names.
        if (HasFeeExtension(name) && plat::IsValidUtf8(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NameBefore);
    for (const std::string& name : names) {
        auto plan = std::make_unique<CFees>(plat::JoinPath(folder, name));
        plan->SetIndex(Count());
        // The raw pointer must be taken before the move below empties plan.
        plans_.push_back(plan.get());
        owned_.push_back(std::move(plan));
    }
}

void CDocSec::Load() {
    std::string folder;
    if (TheRegData().GetInstallFolder(folder, 260) == 0) folder.clear();
    LoadFromFolder(folder);
}

CFees* CDocSec::GetFees(int index) const {
    for (CFees* plan : plans_) {
        if (plan->Index() == index) return plan;
    }
    return &BuiltInFees();
}

CFees* CDocSec::FindFees(const std::string& name) const {
    // Names can repeat, as they are cut to a maximum length. The earliest entry wins, so a file
    // plan named like the built-in one is not found here.
    for (CFees* plan : plans_) {
        if (plan->Name() == name) return plan;
    }
    return &BuiltInFees();
}
