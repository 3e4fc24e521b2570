/*
 * Drives an install or an uninstall from an INF that lies beside the setup program. Run settles
 * the mode, the own folder and the INF first; then the wizard calls AcceptInstallFolder,
 * InstallStep until it is true, and Finish, or the uninstall dialog calls RemoveInstallation once
 * MayUninstall has agreed. Both ways build their paths from the same INF entries, so what was
 * copied can be found again. They meet in the Machine hive, where the uninstall key written by an
 * install tells a later run the folder, the link choices and whether it may remove anything.
 */
#include "setup/core/Setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/settings/RegData.h"
#include "data/settings/RegMain.h"
#include "doc/QuoDoc.h"
#include "platform/Clock.h"
#include "platform/FileCopy.h"
#include "platform/Folders.h"
#include "platform/Hive.h"
#include "platform/Messages.h"
#include "setup/core/SetupPaths.h"

namespace fs = std::filesystem;

namespace {

// Counted in tenths of the free bytes: 10485760 tenths are 104857600 bytes, or 100 MB, below which
// AcceptInstallFolder asks first.
constexpr uint64_t kLowSpaceTenth = 0xA00000;
// The links get an icon only if an Install entry of the INF has this target, which IconPath looks
// for.
constexpr const char* kIconEntry = "resources/images/101.svg";
constexpr const char* kPublisher = "vantrel soft";

void Log(const std::string& text) {
    std::fprintf(stderr, "setup: %s\n", text.c_str());
}

// Passes no caption, so the desktop's message sink fills in its default one.
void ShowError(const std::string& text) {
    plat::ShowMessage(text, std::string(), plat::MessageButtons::Ok, plat::MessageIcon::Error);
}

plat::Hive& Machine() {
    return plat::Hive::Get(plat::HiveRoot::Machine);
}

// A value of another type counts as missing, so the callers' defaults hold. The bytes become the
// text as they are, with no terminator looked for.
std::optional<std::string> QueryText(plat::Hive& hive, const std::string& key,
                                     std::string_view name) {
    auto value = hive.QueryValue(key, name);
    if (!value || value->type != plat::HiveType::Sz) return std::nullopt;
    return std::string(value->data.begin(), value->data.end());
}

std::optional<uint32_t> QueryDword(plat::Hive& hive, const std::string& key,
                                   std::string_view name) {
    auto value = hive.QueryValue(key, name);
    if (!value || value->type != plat::HiveType::Dword || value->data.size() != 4)
        return std::nullopt;
    // The lowest byte comes first: 01 02 00 00 gives 0x0201, or 513.
    return static_cast<uint32_t>(value->data[0]) | static_cast<uint32_t>(value->data[1]) << 8 |
           static_cast<uint32_t>(value->data[2]) << 16 |
           static_cast<uint32_t>(value->data[3]) << 24;
}

void SetText(plat::Hive& hive, const std::string& key, std::string_view name,
             std::string_view text) {
    if (!hive.SetString(key, name, text))
        Log("cannot write " + key + "\\" + std::string(name) + " in " + hive.FilePath());
}

void SetDword(plat::Hive& hive, const std::string& key, std::string_view name, uint32_t v) {
    if (!hive.SetDword(key, name, v))
        Log("cannot write " + key + "\\" + std::string(name) + " in " + hive.FilePath());
}

// The levels of a key path, folded, without empty levels (the hive's own reading of a path).
std::vector<std::string> KeyLevels(std::string_view key) {
    std::vector<std::string> levels;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string_view::npos) end = key.size();
        if (end > start) {
            std::string level(key.substr(start, end - start));
            for (char& c : level) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            }
            levels.push_back(std::move(level));
        }
        start = end + 1;
    }
    return levels;
}

// Whether key is root or a key below it.
bool IsKeyWithin(std::string_view key, std::string_view root) {
    const auto k = KeyLevels(key);
    const auto r = KeyLevels(root);
    // Compared level by level, so Software\AppX is not within Software\App, as a plain prefix test
    // would have it. An empty root holds nothing, and an empty key lies in no root.
    return !r.empty() && k.size() >= r.size() && std::equal(r.begin(), r.end(), k.begin());
}

// The list and folder files of the user: shipped for a first install, never overwritten.
bool IsUserListFile(std::string_view source) {
    constexpr size_t kCount = std::size(kShippedFiles);
    // The user's files are the last six names of kShippedFiles, so the order of that array matters
    // here.
    for (size_t i = kCount - 6; i < kCount; ++i) {
        const std::string_view name = kShippedFiles[i];
        if (name.size() != source.size()) continue;
        bool same = true;
        for (size_t j = 0; j < name.size() && same; ++j) {
            // Only the source is raised to capitals, so a name in the array matches when it is
            // written in capitals.
            const char a = source[j] >= 'a' && source[j] <= 'z' ? source[j] - 'a' + 'A' : source[j];
            same = a == name[j];
        }
        if (same) return true;
    }
    return false;
}

// The scheme must start with a letter and go on with letters, digits, '+', '-' or '.'. What fails
// here is opened by Finish as a document, even mailto:x, which has no "://".
bool IsUrl(std::string_view text) {
    const size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}

// Gives the target as stored, not resolved, since it is compared with the very text setup wrote;
// empty on failure.
std::string ReadLink(const std::string& path) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(path, ec);
    return ec ? std::string() : target.string();
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// lstat looks at the name itself, so a link whose target is gone still exists and can be deleted
// or left alone.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

uint64_t ISetupShell::FreeSpaceTenth(const std::string& folder) {
    return setup::GetFreeSpaceTenth(folder);
}

std::optional<std::string> BinLinkPath() {
    auto home = plat::HomeFolder();
    if (!home) return std::nullopt;
    return *home + "/.local/bin/mirel";
}

CSetup::CSetup(ISetupShell& shell) : shell_(shell) {}

// Gives 0 also for a cancelled wizard or a declined uninstall, and 1 when setup could not begin.
// The check for a running program comes first, so nothing is read or changed while it runs.
int CSetup::Run(ISetupUi& ui, const std::string& selfPath, std::string_view command) {
    if (ui.IsProgramRunning()) {
        ShowError(kRunningText);
        ui.RaiseProgram();
        return 1;
    }
    // The recorded uninstall command ends in /r; LocateSelf looks at the letter alone.
    if (!command.empty() && command.front() == '/') command.remove_prefix(1);
    if (!LocateSelf(selfPath, command)) return 1;
    if (!ReadInf()) return 1;
    if (mode_ != Mode::Install) return DispatchMode(ui) ? 0 : 1;
    ui.RunInstallWizard(*this);
    return 0;
}

// r or R asks before an uninstall, x uninstalls without asking, and all else installs. After x
// comes the path of the setup program to act for, so setup can run from another place than the
// folder it removes: x /opt/app/setup makes /opt/app/ the own folder.
bool CSetup::LocateSelf(const std::string& selfPath, std::string_view command) {
    mode_ = Mode::Install;
    if (!command.empty() && (command.front() == 'r' || command.front() == 'R'))
        mode_ = Mode::UninstallRequest;
    else if (!command.empty() && command.front() == 'x')
        mode_ = Mode::UninstallRun;

    ownPath_ = selfPath;
    std::string working = selfPath;
    if (mode_ == Mode::UninstallRun) {
        std::string_view rest = command.substr(1);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        working = setup::ResolvePath(rest, false);
    }
    ownName_ = setup::FileNameOf(working);
    ownFolder_ = setup::ResolvePath(setup::FolderOf(working), true);
    if (ownName_.empty() || ownFolder_.empty()) {
        Log("cannot tell the program's folder from \"" + working + "\"");
        return false;
    }
    infName_ = InfNameFor(ownFolder_, ownName_);
    infPath_ = ownFolder_ + infName_;
    return true;
}

bool CSetup::ReadInf() {
    auto inf = ReadSetupInf(infPath_);
    if (!inf) {
        ShowError(kInfBrokenText);
        return false;
    }
    inf_ = std::move(*inf);

    // The folder becomes a file name and a key name: one level of each.
    const auto home = plat::HomeFolder();
    if (home && IsLinkName(inf_.folder) && inf_.folder.find('\\') == std::string::npos)
        installFolder_ = setup::ResolvePath(*home + "/.local/opt/" + inf_.folder, true);
    // An unknown home folder, a refused name and a path that does not resolve all end here, as
    // each leaves the folder empty.
    if (installFolder_.empty()) {
        ShowError(kNoInstallFolderText);
        return false;
    }

    // An earlier install: its folder and its link choices.
    plat::Hive& machine = Machine();
    const std::string key = UninstallKey();
    if (machine.KeyExists(key)) {
        // A missing or unresolvable record leaves the folder from the INF in force.
        if (auto text = QueryText(machine, key, "UninstallString"); text && !text->empty()) {
            const std::string earlier =
                setup::ResolvePath(InstallFolderFromUninstallString(*text), true);
            if (!earlier.empty()) installFolder_ = earlier;
        }
        if (auto v = QueryDword(machine, key, "StartMenu")) startMenu = *v != 0;
        if (auto v = QueryDword(machine, key, "Desktop")) desktop = *v != 0;
    }
    return true;
}

// Declining the question is a normal end and gives true; a refusal by MayUninstall gives false.
// The x mode comes here without a question.
bool CSetup::DispatchMode(ISetupUi& ui) {
    if (mode_ == Mode::UninstallRequest) {
        const int answer =
            plat::ShowMessage(inf_.title + "をアンインストールします。", inf_.title,
                              plat::MessageButtons::OkCancel, plat::MessageIcon::Info);
        if (answer != plat::kIdOk) return true;
    }
    if (!MayUninstall()) return false;
    ui.RunUninstall(*this);
    return true;
}

// Stores the folder after all tests have passed, so a refusal leaves the former one in place. The
// form of the path and foreign content are tested before anything is created, then the folder is
// made once to learn whether it can be.
bool CSetup::AcceptInstallFolder(const std::string& text) {
    const std::string expanded = setup::ExpandHome(text);
    const std::string folder = setup::ResolvePath(expanded, true);
    switch (setup::CheckFolderForm(folder)) {
        case setup::FolderRefusal::Root:
            ShowError(kRootFolderText);
            return false;
        case setup::FolderRefusal::PathForm:
            ShowError(kPathFormText);
            return false;
        case setup::FolderRefusal::None:
            break;
    }
    if (setup::IsForeignNonEmptyFolder(folder, infName_)) {
        ShowError(folder.substr(0, folder.size() - 1) + kNotEmptyText);
        return false;
    }
    if (!CreatePath(folder)) return false;
    // The folder stays only if it existed: an empty new one goes again (a failing removal
    // leaves what was there already).
    rmdir(folder.c_str());

    // A new folder has been removed again by now, so the shell may be asked about a path that does
    // not exist.
    const uint64_t tenth = shell_.FreeSpaceTenth(folder);
    if (tenth < kLowSpaceTenth) {
        char question[256];
        // The divisions turn tenths of bytes into MB, with 102 close to 1024 / 10: 5242880 / 102
        // is 51400, and 51400 / 1024 is 50, for 50 MB free.
        std::snprintf(question, sizeof question,
                      "指定されたドライブの残り容量が %uMBしかありません。"
                      "かまわずにインストールしますか？",
                      static_cast<unsigned>(tenth / 102 / 1024));
        if (plat::ShowMessage(question, inf_.title, plat::MessageButtons::YesNo,
                              plat::MessageIcon::Question) != plat::kIdYes)
            return false;
    }
    installFolder_ = folder;
    return true;
}

// Does one step per call so the caller can repaint in between. With n entries there are n + 4
// steps: 0 makes the folder, 1 to n + 2 copy the entries -1 to n, and n + 3 writes links and keys.
// For n = 3, steps 1 to 5 copy -1, 0, 1, 2 and 3, and step 6 is the last. True means that no step
// is left, whatever failed on the way.
bool CSetup::InstallStep() {
    const int n = static_cast<int>(inf_.install.size());
    if (step_ >= n + 4) return true;
    if (step_ == 0) {
        // AcceptInstallFolder took an empty folder away again, so it is made for good here.
        CreatePath(installFolder_);
    } else if (step_ <= n + 2) {
        // setup itself, the INF, then the entries 1 to N; a failed copy has said so.
        CopyOneFile(GetInstallEntry(step_ - 2));
    } else {
        if (startMenu) CreateShortcuts(setup::LinkKind::Programs);
        if (desktop) CreateShortcuts(setup::LinkKind::Desktop);
        WriteUninstallKey();
        WriteAppPath();
    }
    ++step_;
    return step_ >= n + 4;
}

std::pair<std::string, std::string> CSetup::ProgramAndArguments() const {
    if (inf_.install.empty()) return {};
    const std::string target = GetInstallEntry(1).targetPath;
    // The search starts behind the install folder, so a comma in the folder's own name does not
    // cut the path. For a refused entry target is empty, nothing is found and the program comes
    // back empty.
    const size_t comma = target.find(',', installFolder_.size());
    if (comma == std::string::npos) return {target, std::string()};
    return {target.substr(0, comma), target.substr(comma + 1)};
}

// Starts the program, then opens what the INF names: a URL, or else a document, taken from the
// install folder unless its path starts with '/'. A failed start is logged and does not keep the
// document from opening.
void CSetup::Finish() {
    const std::string program = ProgramAndArguments().first;
    if (program.empty()) {
        Log("no program to start: the INF has no Install entry 1 or it was refused");
    } else if (!shell_.StartProgram({program}, installFolder_)) {
        Log("cannot start " + program);
    }
    if (inf_.open.empty()) return;
    if (IsUrl(inf_.open)) {
        if (!shell_.OpenUrl(inf_.open)) Log("cannot open " + inf_.open);
        return;
    }
    const std::string stored = plat::FromStoredPath(inf_.open);
    const std::string document = stored.front() == '/' ? stored : installFolder_ + stored;
    if (!shell_.OpenDocument(document)) Log("cannot open " + document);
}

// -1 is setup itself, 0 the INF, and from 1 on come the INF's own entries. The entry a,b takes a
// from setup's folder to b in the install folder; a single name is used for both. A path that
// GuardedPath refuses stays empty, and the callers test for that before they use it.
CInstallEntry CSetup::GetInstallEntry(int n) const {
    CInstallEntry e;
    e.number = n;
    std::string target;
    if (n == -1) {
        e.source = target = ownName_;
    } else if (n == 0) {
        e.source = target = infName_;
    } else if (n >= 1 && n <= static_cast<int>(inf_.install.size())) {
        const InfSplit split = SplitAtComma(inf_.install[n - 1]);
        e.source = split.first;
        target = split.hasComma ? split.rest : split.first;
    }
    if (auto path = setup::GuardedPath(ownFolder_, e.source)) e.sourcePath = *path;
    if (auto path = setup::GuardedPath(installFolder_, target)) e.targetPath = *path;
    return e;
}

// Splits description,target,arguments at the first two commas; later ones stay in the arguments,
// so Start,app,-a,b gives -a,b. A number out of range gives an empty entry.
CGroupEntry CSetup::GetGroupEntry(int n) const {
    CGroupEntry g;
    if (n < 1 || n > static_cast<int>(inf_.group.size())) return g;
    const InfSplit split = SplitAtComma(inf_.group[n - 1]);
    g.description = split.first;
    const InfSplit target = SplitAtComma(split.rest);
    g.arguments = target.rest;
    if (auto path = setup::GuardedPath(installFolder_, target.first)) g.targetPath = *path;
    return g;
}

bool CSetup::CreateFolder(const std::string& path) {
    // With a slash at the end lstat would follow a link, so the slashes go first; "/" alone stays.
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    struct stat st {};
    // A link is no folder here, even one that leads to a folder, and is refused with the same-name
    // message.
    if (lstat(bare.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        ShowError(bare + " - 同じ名前のファイルが既に存在するのでフォルダが作成できません。");
        return false;
    }
    // EEXIST is accepted, for a folder that appeared between the lstat and the mkdir.
    if (mkdir(bare.c_str(), 0755) != 0 && errno != EEXIST) {
        Log(bare + ": " + std::strerror(errno));
        ShowError(bare + " のフォルダ作成に失敗しました。");
        return false;
    }
    return true;
}

bool CSetup::CreatePath(const std::string& folder) {
    // Each level below the root, in order; existing levels are accepted.
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
        // /a/b/c/ gives /a, /a/b and /a/b/c in turn; the search starts at 1 to pass over the root.
        if (!CreateFolder(folder.substr(0, at))) return false;
    }
    if (!folder.empty() && folder.back() != '/') return CreateFolder(folder);
    return true;
}

// True also for a file left out on purpose. The target's folders are made before those cases are
// looked at, and the user has seen a message whenever this returns false.
bool CSetup::CopyOneFile(const CInstallEntry& e) {
    const std::string failed = e.source + " のコピーに失敗しました。";
    if (e.sourcePath.empty() || e.targetPath.empty()) {
        Log("entry " + std::to_string(e.number) + " \"" + e.source +
            "\" refused: a path must stay below its folder, without links");
        ShowError(failed);
        return false;
    }
    // The levels of the target below the install folder.
    for (size_t at = e.targetPath.find('/', installFolder_.size()); at != std::string::npos;
         at = e.targetPath.find('/', at + 1)) {
        if (!CreateFolder(e.targetPath.substr(0, at))) return false;
    }
    // A graphics library the old Windows versions needed: never installed, an old copy goes.
    if (e.source == "gdiplus.dll") {
        if (Exists(e.targetPath) && unlink(e.targetPath.c_str()) != 0)
            Log(e.targetPath + ": " + std::strerror(errno));
        return true;
    }
    // The user's list and folder files are installed only where there are none yet.
    if (IsUserListFile(e.source) && Exists(e.targetPath)) return true;
    std::string error;
    if (!plat::CopyFileSafely(e.sourcePath, e.targetPath, &error)) {
        Log(error);
        ShowError(failed);
        return false;
    }
    // The program and setup itself must be executable, the rest is data. A failing chmod is logged
    // but does not make the copy fail.
    const bool program = e.number == 1 || e.number == -1;
    if (chmod(e.targetPath.c_str(), program ? 0755 : 0644) != 0)
        Log(e.targetPath + ": " + std::strerror(errno));
    return true;
}

std::string CSetup::IconPath() const {
    for (const std::string& entry : inf_.install) {
        const InfSplit split = SplitAtComma(entry);
        const std::string target = plat::FromStoredPath(split.hasComma ? split.rest : split.first);
        if (target == kIconEntry) return installFolder_ + target;
    }
    return {};
}

// Programs with Group entries get one link per entry and a submenu to hold them; in the other
// cases there is one link, named after the title. What cannot be made is logged and left out, and
// the install goes on.
void CSetup::CreateShortcuts(setup::LinkKind kind) {
    const auto folder = setup::LinkFolder(kind);
    if (!folder) {
        Log("no home folder: no links");
        return;
    }
    if (kind == setup::LinkKind::Desktop) {
        // The desktop is the user's: a missing one is not made.
        if (!plat::IsDirectory(*folder)) {
            Log("no desktop folder " + *folder + ": no desktop link");
            return;
        }
    } else if (!plat::MakeDirectories(*folder)) {
        Log("cannot create " + *folder);
        return;
    }
    // Some desktops start an entry lying on the desktop only if it is executable.
    const unsigned mode = kind == setup::LinkKind::Desktop ? 0755 : 0644;
    const std::string icon = IconPath();
    auto write = [&](const std::string& path, const std::string& text, unsigned fileMode) {
        std::string error;
        if (!setup::WriteLinkFile(path, text, fileMode, &error)) {
            Log(error);
            return false;
        }
        return true;
    };

    if (kind == setup::LinkKind::Programs && !inf_.group.empty()) {
        std::vector<std::string> files;
        for (int n = 1; n <= static_cast<int>(inf_.group.size()); ++n) {
            const CGroupEntry g = GetGroupEntry(n);
            // The link's file name is built from the description, so that must pass as a name. A
            // refused entry is skipped by itself.
            if (!IsLinkName(g.description) || g.targetPath.empty()) {
                Log("Group entry " + std::to_string(n) + " refused: \"" + inf_.group[n - 1] + "\"");
                continue;
            }
            const setup::LinkSpec link{g.description, g.targetPath, g.arguments, icon, ""};
            const std::string name = setup::LinkFileName(g.description);
            // The menu names only the files that were really written.
            if (write(plat::JoinPath(*folder, name), setup::DesktopEntryText(link, installFolder_),
                      mode))
                files.push_back(name);
        }
        // The submenu named Title that holds them.
        const auto directories = setup::DirectoryFolder();
        const auto menus = setup::MergedMenuFolder();
        if (directories && plat::MakeDirectories(*directories))
            write(plat::JoinPath(*directories, setup::DirectoryFileName(inf_.title)),
                  setup::DirectoryEntryText(inf_.title, installFolder_), 0644);
        if (menus && plat::MakeDirectories(*menus))
            write(plat::JoinPath(*menus, setup::MenuFileName(inf_.title)),
                  setup::MenuText(inf_.title, files, installFolder_), 0644);
        return;
    }

    const auto [program, arguments] = ProgramAndArguments();
    if (program.empty()) {
        Log("no program to link: the INF has no Install entry 1 or it was refused");
        return;
    }
    // A single link in the menu has no submenu, so its category tells the menu where it belongs;
    // group links are placed by their submenu.
    const std::string category = kind == setup::LinkKind::Programs ? "Office;Finance;" : "";
    const setup::LinkSpec link{inf_.title, program, arguments, icon, category};
    write(plat::JoinPath(*folder, setup::LinkFileName(inf_.title)),
          setup::DesktopEntryText(link, installFolder_), mode);
}

// Searches all these folders whatever was chosen at the install, since RemoveOwnedLinks takes only
// files marked with installFolder_. Autostart is among them although InstallStep puts nothing
// there.
void CSetup::RemoveShortcuts() {
    std::vector<std::optional<std::string>> folders = {
        setup::LinkFolder(setup::LinkKind::Programs), setup::LinkFolder(setup::LinkKind::Desktop),
        setup::LinkFolder(setup::LinkKind::Startup), setup::DirectoryFolder(),
        setup::MergedMenuFolder()};
    for (const auto& folder : folders) {
        if (folder) setup::RemoveOwnedLinks(*folder, installFolder_);
    }
}

// Leaves the record that later runs rely on: ReadInf takes the folder and the link choices from
// it, and MayUninstall refuses without its UninstallString.
void CSetup::WriteUninstallKey() {
    plat::Hive& machine = Machine();
    const std::string key = UninstallKey();
    if (!machine.CreateKey(key)) {
        Log("cannot create " + key + " in " + machine.FilePath());
        return;
    }
    SetText(machine, key, "DisplayName", inf_.title);
    // The quotes keep a blank in the folder from splitting the command, as in "/opt/my app/setup"
    // /r.
    SetText(machine, key, "UninstallString", "\"" + installFolder_ + ownName_ + "\" /r");
    SetDword(machine, key, "StartMenu", startMenu ? 1 : 0);
    SetDword(machine, key, "Desktop", desktop ? 1 : 0);
    // The date of the first install stays; one that could not be read is not replaced either.
    if (const plat::HiveRead first = machine.ReadValue(key, "SetupDate");
        !first.failed && !first.value) {
        const plat::LocalTime now = plat::Clock().Now();
        char date[16];
        std::snprintf(date, sizeof date, "%.4d%.2d%.2d", now.year, now.month, now.day);
        SetText(machine, key, "SetupDate", date);
    }
    // "1010" reads 1.010.
    SetText(machine, key, "DisplayVersion",
            inf_.version.substr(0, 1) + "." + inf_.version.substr(1));
    SetText(machine, key, "Publisher", kPublisher);
    SetText(machine, key, "URLInfoAbout", MIREL_MAKER_WEB "/mirel/");
    SetText(machine, key, "HelpLink", MIREL_MAKER_WEB "/mirel/help/");
    SetText(machine, key, "URLUpdateInfo", MIREL_MAKER_WEB "/mirel/update/");
}

void CSetup::WriteAppPath() {
    plat::Hive& machine = Machine();
    const std::string program = installFolder_ + "mirel";
    // Read before it is overwritten: a link made by an earlier install in another folder points at
    // this path and must still be known as setup's own.
    const std::string recorded = QueryText(machine, kAppPathKey, "").value_or(std::string());
    if (!machine.CreateKey(kAppPathKey)) {
        Log(std::string("cannot create ") + kAppPathKey + " in " + machine.FilePath());
    } else {
        SetText(machine, kAppPathKey, "", program);
        SetText(machine, kAppPathKey, "Path", installFolder_);
        // Start keeps the version installed first, while New is written at each install.
        if (const plat::HiveRead first = machine.ReadValue(kAppPathKey, "Start");
            !first.failed && !first.value)
            SetText(machine, kAppPathKey, "Start", inf_.version);
        SetText(machine, kAppPathKey, "New", inf_.version);
    }

    // The program on the user's PATH: a link made only where nothing or our own link stands.
    const auto link = BinLinkPath();
    if (!link) return;
    if (Exists(*link)) {
        const std::string target = IsLink(*link) ? ReadLink(*link) : std::string();
        // An ordinary file or an unreadable link gives an empty target and is left alone, as is a
        // link to some other program.
        if (target.empty() || (target != recorded && target != program)) {
            Log(*link + " is not setup's: left as it is");
            return;
        }
    }
    if (!plat::MakeDirectories(setup::FolderOf(*link))) {
        Log("cannot create " + setup::FolderOf(*link));
        return;
    }
    // symlink fails on an existing name, so the link is made beside the old one and renamed over
    // it, which leaves no moment without a link. A leftover of a broken run is cleared first for
    // the same reason.
    const std::string temp = *link + ".setup-new";
    unlink(temp.c_str());
    if (symlink(program.c_str(), temp.c_str()) != 0 || rename(temp.c_str(), link->c_str()) != 0) {
        Log(*link + ": " + std::strerror(errno));
        unlink(temp.c_str());
    }
}

// recorded is the program path from the app-path key. The link goes if it points there or at this
// install's program; an ordinary file of that name stays.
void CSetup::RemoveBinLink(const std::string& recorded) {
    const auto link = BinLinkPath();
    if (!link || !IsLink(*link)) return;
    const std::string target = ReadLink(*link);
    if ((target == recorded || target == installFolder_ + "mirel") && unlink(link->c_str()) != 0)
        Log(*link + ": " + std::strerror(errno));
}

// Agrees only if three things fit: the hive has an UninstallString, its folder is the own folder,
// and the INF is there as a regular file. A copy of setup in some other folder is refused.
bool CSetup::MayUninstall() {
    bool recorded = false;
    if (auto text = QueryText(Machine(), UninstallKey(), "UninstallString");
        text && !text->empty()) {
        const std::string folder =
            setup::ResolvePath(InstallFolderFromUninstallString(*text), true);
        struct stat st {};
        recorded = !folder.empty() && folder == ownFolder_ && lstat(infPath_.c_str(), &st) == 0 &&
                   S_ISREG(st.st_mode);
    }
    if (!recorded) {
        ShowError(kUninstallStartFailedText);
        return false;
    }
    // From here on the removal works on the folder just confirmed.
    installFolder_ = ownFolder_;
    return true;
}

// Bounds what an INF entry can delete: in the User hive kProductRoot and the keys below it, in the
// Machine hive the uninstall key and the app-path key with those below them.
bool CSetup::AllowedKey(bool machine, const std::string& key) const {
    if (!machine) return IsKeyWithin(key, kProductRoot);
    return IsKeyWithin(key, UninstallKey()) || IsKeyWithin(key, kAppPathKey);
}

void CSetup::DeleteKeyTree(bool machine, const std::string& key) {
    // An empty path would be the whole root: only the product's own keys go.
    if (!AllowedKey(machine, key)) {
        Log(std::string("Reg entry refused: not a key of the product: ") +
            (machine ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\") + key);
        return;
    }
    plat::Hive& hive = plat::Hive::Get(machine ? plat::HiveRoot::Machine : plat::HiveRoot::User);
    // The app-path key stands for the ~/.local/bin link, which goes with it.
    if (machine && IsKeyWithin(kAppPathKey, key))
        RemoveBinLink(QueryText(hive, kAppPathKey, "").value_or(std::string()));
    // Comes after RemoveBinLink, which needs the program path stored in the app-path key.
    if (hive.KeyExists(key) && !hive.DeleteKey(key))
        Log("cannot delete " + key + " in " + hive.FilePath());
}

// A missing file counts as deleted, so an uninstall can be repeated after a failure.
bool CSetup::DeleteFileChecked(const std::string& path) {
    if (!Exists(path)) return true;
    if (unlink(path.c_str()) != 0) {
        Log(path + ": " + std::strerror(errno));
        ShowError(path + "の削除に失敗しました。このファイルをスキップして処理を続行します。");
        return false;
    }
    return true;
}

// Goes depth first, since rmdir takes only empty folders. After a failed file its neighbours are
// still deleted, but a failed subfolder ends the walk on the levels above too, so the user sees
// one folder message and not one for each level.
bool CSetup::DeleteFolderTree(const std::string& folder) {
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    std::vector<fs::path> names;
    std::error_code ec;
    // The names are gathered first, because deleting from a folder while it is being read can
    // disturb the reading.
    for (fs::directory_iterator it(bare, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path());
    bool result = true;
    for (const fs::path& path : names) {
        // A link is removed as a file, never followed.
        if (fs::is_directory(fs::symlink_status(path, ec))) {
            if (!DeleteFolderTree(path.string() + "/")) return false;
        } else if (!DeleteFileChecked(path.string())) {
            result = false;
        }
    }
    if (Exists(bare) && rmdir(bare.c_str()) != 0) {
        Log(bare + ": " + std::strerror(errno));
        ShowError(folder + " - ディレクトリの削除に失敗しました");
        return false;
    }
    return result;
}

bool CSetup::RemoveInstallation() {
    bool result = true;
    // The settings trees the INF names.
    for (const std::string& entry : inf_.reg) {
        static constexpr std::string_view kUser = "HKEY_CURRENT_USER";
        static constexpr std::string_view kMachine = "HKEY_LOCAL_MACHINE";
        static constexpr std::string_view kClasses = "HKEY_CLASSES_ROOT";
        const std::string_view e = entry;
        if (e.substr(0, kUser.size()) == kUser) {
            // 18 is the root's 17 letters and the '\' behind them, so HKEY_CURRENT_USER\Software\X
            // gives Software\X. A bare root gives an empty key, which AllowedKey refuses.
            DeleteKeyTree(false, std::string(e.size() > 18 ? e.substr(18) : ""));
        } else if (e.substr(0, kMachine.size()) == kMachine) {
            DeleteKeyTree(true, std::string(e.size() > 19 ? e.substr(19) : ""));
        } else if (e.substr(0, kClasses.size()) == kClasses) {
            Log("Reg entry skipped: there are no class keys here: " + entry);
        } else {
            ShowError(kRegBrokenText);
        }
    }
    // The files, from the last entry back to setup itself.
    for (int n = static_cast<int>(inf_.install.size()); n >= -1; --n) {
        const CInstallEntry e = GetInstallEntry(n);
        if (e.targetPath.empty()) continue;  // refused at the install too: nothing was copied
        if (DeleteFileChecked(e.targetPath)) continue;
        result = false;
        // Entry 1 comes before 0 and -1 in this loop, so stopping here leaves the INF and setup in
        // place, which another try needs.
        if (n == 1) {
            ShowError(e.targetPath + " の削除に失敗しました。" + inf_.title +
                      "を終了して、もう一度アンインストールをやり直してください。");
            return false;
        }
    }
    // Takes along what no entry names, such as files made in the folder since the install.
    if (!DeleteFolderTree(installFolder_)) result = false;
    // The key and the links go even if result is false by now; a return at entry 1 is what leaves
    // this part undone.
    DeleteKeyTree(true, UninstallKey());
    RemoveShortcuts();
    return result;
}
