#include "views/core/FindPresets.h"

namespace {

const char* const kNames[kPresetCount] = {"資産バリュー株", "成長バリュー株", "配当バリュー株",
                                          "優良株",         "高収益株",       "優良バリュー株",
                                          "高収益バリュー", "ユーザー設定"};

// The switches of the fixed presets: price, unit amount, market value, yield, equity ratio,
// PBR, PER, ROA, ROE.
const int kSwitches[kUserPreset][kScreenCriteria] = {
    {1, 1, 1, 0, 1, 1, 1, 0, 0},  // 資産バリュー株
    {1, 1, 1, 0, 0, 0, 1, 0, 1},  // 成長バリュー株
    {1, 1, 1, 1, 1, 1, 0, 0, 0},  // 配当バリュー株
    {1, 1, 1, 0, 1, 0, 0, 1, 0},  // 優良株
    {1, 1, 1, 0, 0, 0, 0, 1, 1},  // 高収益株
    {1, 1, 1, 0, 1, 1, 1, 1, 0},  // 優良バリュー株
    {1, 1, 1, 0, 0, 1, 1, 1, 1},  // 高収益バリュー
};

int ValidPreset(int preset) {
    return preset >= 0 && preset < kPresetCount ? preset : 0;
}

}  // namespace

const char* PresetName(int preset) {
    return preset >= 0 && preset < kPresetCount ? kNames[preset] : "";
}

ScreeningRanges PresetRanges(int preset, const ScreeningRanges& user) {
    preset = ValidPreset(preset);
    if (preset == kUserPreset) return user;
    // A fresh record's user preset holds the stored defaults: the fixed bounds.
    ScreeningRanges ranges = CScreening().user;
    for (int k = 0; k < kScreenCriteria; ++k) ranges.enabled[k] = kSwitches[preset][k];
    return ranges;
}

ScreeningRanges CFindPresets::Apply(int preset, const ScreeningRanges& form) {
    if (selection_ == kUserPreset) record_.user = form;
    selection_ = ValidPreset(preset);
    record_.type = selection_;
    return PresetRanges(selection_, record_.user);
}

void CFindPresets::Finish(const ScreeningRanges& form) {
    if (selection_ < 0) return;
    record_.type = selection_;
    if (selection_ == kUserPreset) record_.user = form;
}
