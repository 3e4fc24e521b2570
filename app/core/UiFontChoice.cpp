#include "app/core/UiFontChoice.h"

#include <array>

#include "data/settings/RegData.h"
#include "doc/AppFlags.h"

namespace uifont {

std::span<const std::string_view> CjkFallbackFaces() {
    // Static storage matters: the function returns a span, which only points at this array.
    static constexpr std::array<std::string_view, 7> kFaces = {
        "Noto Sans CJK JP", "Noto Sans JP", "Source Han Sans JP", "IPAPGothic",
        "IPAexGothic",      "VL PGothic",   "TakaoPGothic",
    };
    return kFaces;
}

std::span<const std::string_view> CjkMonospacedFaces() {
    static constexpr std::array<std::string_view, 5> kFaces = {
        "Noto Sans Mono CJK JP", "IPAGothic", "VL Gothic", "TakaoGothic", "Takao Gothic",
    };
    return kFaces;
}

}  // namespace uifont

int ReadUiFontChoice(unsigned appFlags, CRegData& settings) {
    // Without kSystem6 the settings are not read at all, so a stored choice has no effect.
    if ((appFlags & appflag::kSystem6) == 0) return 2;
    return settings.GetDefaultFont((appFlags & appflag::kSystem10) != 0 ? 0 : 1);
}

std::string_view UiFaceName(int choice) {
    switch (choice) {
        case 1:
            return uifont::kMeiryoUi;
        case 2:
            return uifont::kMsUiGothic;
        default:
            return uifont::kYuGothicUi;
    }
}

std::string ResolveUiFace(int choice, const std::function<bool(std::string_view)>& installed) {
    return ResolveFace(UiFaceName(choice), installed);
}

std::string ResolveFace(std::string_view named,
                        const std::function<bool(std::string_view)>& installed) {
    if (installed(named)) return std::string(named);
    // The comparison is exact, so both the ASCII and the full-width spelling have to be listed.
    const bool fixedPitch = named == uifont::kMsGothic || named == "ＭＳ ゴシック";
    for (std::string_view face :
         fixedPitch ? uifont::CjkMonospacedFaces() : uifont::CjkFallbackFaces()) {
        if (installed(face)) return std::string(face);
    }
    return {};
}
