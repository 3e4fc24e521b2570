// The installer's engine, headless: what `setup` does from its start to the end of an install
// or an uninstall, with the windows and the desktop reached through two seams.
//
// One run is one of: the install wizard (no switch), the uninstall request ("/r": asks, then
// removes in this process, since a running program's file can be deleted on Linux) or the
// uninstall run ("x <path>": removes unasked, the path's folder standing for setup's own).
// Either uninstall goes ahead only when setup's folder is the one the uninstall entry records
// and holds the INF: a copied or foreign setup removes nothing.
//
// Everything is installed for the user running setup: the install folder below
// ~/.local/opt, links in the user's XDG folders, the uninstall and app-path keys in the
// user's hives, and a ~/.local/bin/mirel link.
//
// Threads: the UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/core/DesktopLinks.h"
#include "setup/core/SetupInf.h"

// The desktop as setup reaches it; tests script it.
class ISetupShell {
public:
    virtual ~ISetupShell() = default;
    // Starts a program from an argument vector in the folder; true when it started.
    virtual bool StartProgram(const std::vector<std::string>& argv, const std::string& folder) = 0;
    // Opens a local document or a URL with the desktop's default application or browser.
    virtual bool OpenDocument(const std::string& path) = 0;
    virtual bool OpenUrl(const std::string& url) = 0;
    // A tenth of the free bytes where the folder lies; 0 when unknown.
    virtual uint64_t FreeSpaceTenth(const std::string& folder);
};

class CSetup;

// The windows of a run; the program shows real ones, the test driver answers from a script.
class ISetupUi {
public:
    virtual ~ISetupUi() = default;
    // Whether the program holds its single-instance lock now.
    virtual bool IsProgramRunning() = 0;
    // Asks the running program to come to the front.
    virtual void RaiseProgram() = 0;
    // The three-page wizard; true when it was finished.
    virtual bool RunInstallWizard(CSetup& setup) = 0;
    // The uninstall dialog, which runs RemoveInstallation.
    virtual void RunUninstall(CSetup& setup) = 0;
};

// The uninstall and app-path keys in the machine hive.
inline constexpr const char* kUninstallRoot =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr const char* kAppPathKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\mirel";
// The program's settings root in the user hive.
inline constexpr const char* kProductRoot = "SoftWare\\vantrel soft\\MIREL";

// The messages a user may see.
inline constexpr const char* kRunningText = "起動している【ミレル】を終了してください。";
inline constexpr const char* kInfBrokenText = "設定ファイルが壊れているか、または見つかりません。";
inline constexpr const char* kNoInstallFolderText = "インストール用フォルダが見つかりません。";
inline constexpr const char* kRootFolderText = "ルートディレクトリにはインストールできません。";
inline constexpr const char* kPathFormText =
    "「~/.local/opt/MIREL」のように、正しいフルパス名を指定してください。";
inline constexpr const char* kNotEmptyText =
    " は空のフォルダではありません。空のフォルダか新しいフォルダを指定してください。";
inline constexpr const char* kUninstallStartFailedText =
    "アンインストール用プログラムの起動に失敗しました。手動で削除してください。";
inline constexpr const char* kRegBrokenText = "Regセクションがおかしいです。";

// One entry of the copy list, with its paths checked (empty when refused).
struct CInstallEntry {
    int number = 0;          // -1 setup itself, 0 the INF, 1.. the Install entries
    std::string source;      // as written: relative to setup's folder
    std::string sourcePath;  // absolute, or empty when refused
    std::string targetPath;  // absolute, or empty when refused
};

// One entry of the Group section.
struct CGroupEntry {
    std::string description;
    std::string targetPath;  // absolute, or empty when refused
    std::string arguments;
};

class CSetup {
public:
    enum class Mode { Install, UninstallRequest, UninstallRun };

    explicit CSetup(ISetupShell& shell);

    // The whole run: the start checks, the INF and the mode's work. selfPath is the running
    // program's real path, command the text after the program name. 0, or 1 when the run
    // failed.
    int Run(ISetupUi& ui, const std::string& selfPath, std::string_view command);

    // ---- The steps of a run, in order ----
    // Own path, folder and file name, and the INF's name and path; the "x <path>" form takes
    // the path's folder as setup's. False when no folder can be made of it.
    bool LocateSelf(const std::string& selfPath, std::string_view command);
    // Reads the INF, proposes the install folder and the link choices (those of an earlier
    // install when there is one). False, after its message, when the run cannot go on.
    bool ReadInf();
    Mode ModeOf() const { return mode_; }
    ISetupShell& Shell() const { return shell_; }
    // "/r": asks, and removes when the answer is OK. "x": removes. Both only when the
    // uninstall entry records this folder; false when it did not (nothing was removed).
    bool DispatchMode(ISetupUi& ui);

    // ---- The wizard ----
    const CSetupInf& Inf() const { return inf_; }
    const std::string& InstallFolder() const { return installFolder_; }
    const std::string& OwnFolder() const { return ownFolder_; }
    const std::string& InfName() const { return infName_; }
    // Next on the folder page: checks the folder the user typed, creates it, asks about the
    // free space. True when the install may go there; it becomes the install folder.
    bool AcceptInstallFolder(const std::string& text);
    bool startMenu = true;
    bool desktop = false;

    // The copy page runs StepCount() steps, each one call; true once the last has run.
    int StepCount() const { return static_cast<int>(inf_.install.size()) + 4; }
    int StepsDone() const { return step_; }
    bool InstallStep();
    // Finish: starts the program (entry 1) in the install folder, then opens Open.
    void Finish();

    // ---- Parts of the install ----
    CInstallEntry GetInstallEntry(int n) const;
    CGroupEntry GetGroupEntry(int n) const;
    bool CreateFolder(const std::string& path);
    bool CreatePath(const std::string& folder);
    bool CopyOneFile(const CInstallEntry& entry);
    void CreateShortcuts(setup::LinkKind kind);
    void RemoveShortcuts();
    void WriteUninstallKey();
    void WriteAppPath();

    // ---- The uninstall ----
    // Whether the uninstall entry records setup's folder, which holds the INF; with the
    // start-failure message when not. The install folder becomes setup's folder.
    bool MayUninstall();
    // Removes the Reg trees, the files, the folder, the uninstall entry and the links; false
    // when anything may be left. Stops at once when the program's file cannot be deleted.
    bool RemoveInstallation();
    bool DeleteFileChecked(const std::string& path);
    bool DeleteFolderTree(const std::string& folder);
    // The key and its subkeys; Reg entries outside the product's keys are refused (logged).
    void DeleteKeyTree(bool machine, const std::string& key);

private:
    std::string UninstallKey() const { return kUninstallRoot + inf_.folder; }
    // Entry 1's target: the program, and the arguments after a comma in it.
    std::pair<std::string, std::string> ProgramAndArguments() const;
    std::string IconPath() const;
    bool AllowedKey(bool machine, const std::string& key) const;
    void RemoveBinLink(const std::string& recorded);

    ISetupShell& shell_;
    Mode mode_ = Mode::Install;
    std::string ownPath_, ownFolder_, ownName_, infName_, infPath_;
    CSetupInf inf_;
    std::string installFolder_;  // resolved, ending in '/'
    int step_ = 0;
};

// The ~/.local/bin/mirel link's path; nullopt when HOME is unknown.
std::optional<std::string> BinLinkPath();
