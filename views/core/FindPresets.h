// The screening presets of the find pane's "設定:" list: seven fixed ones, each a choice of the
// nine criteria over the default bounds, and "ユーザー設定", the user's own switches and
// bounds, which the record keeps (CScreening::user) and the settings store persists.
//
// Contract: the form shows what the preset gives; the user may change it, and only under
// "ユーザー設定" are those changes kept, when another preset is chosen or the pane goes.
// UI thread only.
#pragma once

#include "data/universe/Screening.h"

constexpr int kPresetCount = 8;
constexpr int kUserPreset = 7;

// "資産バリュー株" .. "ユーザー設定"; "" outside 0-7.
const char* PresetName(int preset);

// The switches and bounds a preset puts on the form: 0-6 their switches over the default
// bounds (those of a fresh settings store), 7 the user's preset. Outside 0-7: preset 0.
ScreeningRanges PresetRanges(int preset, const ScreeningRanges& user);

// The "設定:" list over the record.
class CFindPresets {
public:
    explicit CFindPresets(CScreening& record) : record_(record) {}

    // -1 until the first Apply.
    int Selection() const { return selection_; }
    // The list changes to `preset` (also at start with the stored type; one outside 0-7 reads
    // as 0). Leaving "ユーザー設定" keeps the form's switches and bounds as the user's preset;
    // the preset becomes the record's type. Returns what the form now shows.
    ScreeningRanges Apply(int preset, const ScreeningRanges& form);
    // The pane goes: the selection becomes the type and, under "ユーザー設定", the form is kept
    // as the user's preset.
    void Finish(const ScreeningRanges& form);

private:
    CScreening& record_;
    int selection_ = -1;
};
