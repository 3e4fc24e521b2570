// What the command handlers decide without windows: the texts they ask and tell with, which
// step the leave-mode command takes, whether a column toggle rebuilds the list, the font of a
// font command, and the edits of the watch list's notification values and of a sticky note.
//
// Contract: the edits take the universe's exclusive record lock while they write records (the
// update workers read them), mark what changed so that the next save writes it, and never
// show a message. UI thread only.
#pragma once

#include <cstdint>

#include "app/core/CommandTable.h"

class CQuoDoc;
class CStock;

namespace cmdact {

inline constexpr const char* kRestartMessage = "設定を反映するために【ミレル】を再起動してください";
inline constexpr const char* kSetBaseQuestion =
    "注目銘柄の基準日・基準株価を\n現在値で再設定します。\nよろしいですか？";
inline constexpr const char* kResetBaseQuestion =
    "注目銘柄の基準日・基準株価を\nすべてリセットします。\nよろしいですか？";
inline constexpr const char* kAutoTargetsQuestion =
    "注目銘柄の上値目標・下値目標を\n現在値と理論株価から自動計算して再設定します。\n"
    "よろしいですか？";
inline constexpr const char* kResetTargetsQuestion =
    "注目銘柄の上値目標・下値目標を\nすべてリセットします。\nよろしいですか？";

// The question before deleting a user folder that shows rows; null for kinds other than 0, 6, 7.
const char* FolderDeleteQuestion(int kind);

// Esc: the first mode that is on is left.
enum class LeaveStep { kNone, kFullChart, kProperties, kFind };
LeaveStep LeaveModeStep(bool fullChart, bool propertiesVisible, bool findShown);

// After a column toggle: nothing (the mask applies when its sheet shows next), a rebuild that
// keeps the current stock, or one that keeps the current row record (trade sheet).
enum class ColumnRebuild { kNone, kKeepStock, kKeepRow };
ColumnRebuild ColumnToggleRebuild(cmd::ColumnMask mask, int shownKind, uint32_t shownSheet);

// The font value (0 Yu Gothic UI, 1 Meiryo UI, 2 MS UI Gothic) of a font command; -1 for another.
int FontOfCommand(int command);
// A price in tenths of a yen as whole yen, rounded half away from zero.
int WholeYen(int tenths);

// The notification edits of the watch list's stocks (one pass per watch-list row).
enum class WatchAlarmEdit { kBaseToPrice, kResetBase, kAutoTargets, kResetTargets };
// False, and nothing changed, when the watch list holds no row.
bool EditWatchAlarms(CQuoDoc& doc, WatchAlarmEdit edit);

// kFusenRed up to kFusenNone: the sticky-note bits replaced (kFusenNone clears them); the sticky
// notes are marked changed in every case, so FUSEN.TXT is written at the next save. Another
// command: nothing.
void SetStickyNote(CQuoDoc& doc, CStock& stock, int command);

}  // namespace cmdact
