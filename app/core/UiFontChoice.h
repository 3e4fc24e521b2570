// The rule that picks the UI font: which stored choice applies, which face a choice names, and
// which installed face stands in for it. The three named faces ship with Windows only, so on
// other desktops a Japanese face that is installed takes their place; the stored choice never
// changes, so the same settings read alike on both systems.
//
// Contract: pure functions; the installed-face test is injected so the mapping runs without a
// display. An empty face from ResolveUiFace means "the desktop's default GUI font".
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

class CRegData;

namespace uifont {
// The faces the choices name, by choice 0, 1, 2.
constexpr std::string_view kYuGothicUi = "Yu Gothic UI";
constexpr std::string_view kMeiryoUi = "Meiryo UI";
constexpr std::string_view kMsUiGothic = "MS UI Gothic";

// Japanese faces common on Linux desktops, best first: the stand-ins for a missing named face.
// The named UI faces are proportional, so are their stand-ins; "MS Gothic" (fixed pitch) has
// fixed-pitch ones.
std::span<const std::string_view> CjkFallbackFaces();
std::span<const std::string_view> CjkMonospacedFaces();
constexpr std::string_view kMsGothic = "MS Gothic";
}  // namespace uifont

// The stored choice in force at start-up: Window\DefaultFont (default 0 on a system with the
// kSystem10 flag, else 1) when the flags hold kSystem6, else 2. Any stored value is returned as
// read, also one outside 0-2.
int ReadUiFontChoice(unsigned appFlags, CRegData& settings);

// The face a choice names: 1 "Meiryo UI", 2 "MS UI Gothic", every other value "Yu Gothic UI".
std::string_view UiFaceName(int choice);

// The face to create for a choice: the named face when installed, else the first installed
// fallback face, else empty (the default GUI font).
std::string ResolveUiFace(int choice, const std::function<bool(std::string_view)>& installed);
// The same for any named Windows face: "MS Gothic" (or "ＭＳ ゴシック") takes a fixed-pitch
// stand-in, every other face a proportional one.
std::string ResolveFace(std::string_view named,
                        const std::function<bool(std::string_view)>& installed);
