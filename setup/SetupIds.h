// The ids of the installer windows' controls.
#pragma once

// As the pages have always numbered them.
namespace setupid {
constexpr int kFolderText = 1000;
constexpr int kFolderEdit = 1001;
constexpr int kBrowse = 1002;
constexpr int kProgress = 1003;
constexpr int kDesktop = 1005;
constexpr int kStartMenu = 1006;
constexpr int kCopyText = 1008;
constexpr int kUninstallText = 1010;
}  // namespace setupid
