// The user's default web browser as the desktop names it: the default handler of http URLs in
// the mimeapps.list files, or what `xdg-settings` reports. Either names a desktop entry, whose
// Exec line gives the program. The folders searched are those of platform/Folders.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The program of the first default handler of x-scheme-handler/http whose desktop entry has
// one, the mimeapps.list files searched in the desktop's order: the user's before the
// system's, a desktop's own list (XDG_CURRENT_DESKTOP) before the common one. nullopt when
// none is found.
std::optional<std::string> BrowserFromMimeapps();

// The program of the desktop entry `xdg-settings get default-web-browser` prints; nullopt
// when the command fails or the entry has no program.
std::optional<std::string> BrowserFromXdgSettings();

// The program of a browser's command text: environment variables written %NAME% expanded,
// a leading double quote skipped, the text cut right after its first ".exe" (searched without
// regard to case). A command without ".exe" keeps its program only: up to the closing quote
// when it began with one, else up to the first blank (the rest are its arguments, such as
// "%u").
std::string BrowserProgramFromCommand(std::string_view command);

// Expands every %NAME% whose variable is set; other '%' signs stay as they are.
std::string ExpandEnvironmentText(std::string_view text);

}  // namespace plat
