/*
 * Answers small questions for the command handlers from plain arguments, and carries out two kinds
 * of edit on stock records. The deciding functions keep no state and open no window: the caller
 * shows the returned text, leaves the returned mode or does the returned rebuild. The two edits
 * follow one order: the records are written in a block under the universe's exclusive record lock,
 * and the change is marked for saving once that block has ended.
 */
#include "app/core/CommandActions.h"

#include <vector>

#include "data/lists/DocSelect.h"
#include "data/stock/Stock.h"
#include "data/universe/UserMarks.h"
#include "doc/QuoDoc.h"
#include "platform/RecordLock.h"

namespace cmdact {

const char* FolderDeleteQuestion(int kind) {
    switch (kind) {
        case 0:
            return "フォルダ内の注目銘柄は解除されます\nよろしいですか？";
        case 6:
            return "フォルダ内のポートフォリオは削除されます\nよろしいですか？";
        case 7:
            return "フォルダ内の取引履歴は削除されます\nよろしいですか？";
        default:
            return nullptr;
    }
}

// One call names one step, so modes that are on together are left one at a time: with the full
// chart and the find both on, the first call gives kFullChart and, once that is off, the next
// gives kFind.
LeaveStep LeaveModeStep(bool fullChart, bool propertiesVisible, bool findShown) {
    if (fullChart) return LeaveStep::kFullChart;
    if (propertiesVisible) return LeaveStep::kProperties;
    if (findShown) return LeaveStep::kFind;
    return LeaveStep::kNone;
}

ColumnRebuild ColumnToggleRebuild(cmd::ColumnMask mask, int shownKind, uint32_t shownSheet) {
    switch (mask) {
        case cmd::ColumnMask::kCommon:
            // The trade kinds show no common stock columns.
            return shownKind >= 5 && shownKind <= 7 ? ColumnRebuild::kNone
                                                    : ColumnRebuild::kKeepStock;
        case cmd::ColumnMask::kQuoteSheet:
            // The sheet is compared as a whole value, not tested as a bit, so 0x1001 would match
            // neither this case nor the next.
            return shownSheet == 0x1 ? ColumnRebuild::kKeepStock : ColumnRebuild::kNone;
        case cmd::ColumnMask::kTradeSheet:
            return shownSheet == 0x1000 ? ColumnRebuild::kKeepRow : ColumnRebuild::kNone;
    }
    return ColumnRebuild::kNone;
}

int FontOfCommand(int command) {
    switch (command) {
        case cmd::kFontYuGothic:
            return 0;
        case cmd::kFontMeiryo:
            return 1;
        case cmd::kFontMsGothic:
            return 2;
        default:
            return -1;
    }
}

int WholeYen(int tenths) {
    // Integer division drops the fraction toward zero, so a negative price is negated, rounded and
    // negated back: 1235 gives 1240 / 10 = 124 and -1235 gives -124, where (-1235 + 5) / 10 would
    // give -123.
    return tenths >= 0 ? (tenths + 5) / 10 : -((-tenths + 5) / 10);
}

bool EditWatchAlarms(CQuoDoc& doc, WatchAlarmEdit edit) {
    std::vector<CStock*> stocks;
    doc.WatchList().GetAllStocks(stocks);
    if (stocks.empty()) return false;
    {
        // One lock spans the whole loop, so nobody else holding the record lock meets a list that
        // is only partly edited.
        plat::ExclusiveRecordLock lock(doc.Universe().RecordLock());
        for (CStock* stock : stocks) {
            // A null entry is skipped but still counts as a row: a list of nothing but nulls is
            // marked dirty and returns true.
            if (stock == nullptr) continue;
            CAlarm& alarm = stock->alarm;
            switch (edit) {
                case WatchAlarmEdit::kBaseToPrice:
                    // The base price is kept in whole yen for ordinary codes, in the price unit
                    // for the others.
                    alarm.SetBasePrice(stock->IsEquity() ? WholeYen(stock->price) : stock->price);
                    alarm.SetBaseDate(0, 0, 0);
                    break;
                case WatchAlarmEdit::kResetBase:
                    alarm.SetBasePrice(0);
                    alarm.SetBaseDate(0, 0, 0);
                    break;
                case WatchAlarmEdit::kAutoTargets:
                    alarm.SetAutoTargets();
                    break;
                case WatchAlarmEdit::kResetTargets:
                    alarm.SetUpperTarget(0);
                    alarm.SetLowerTarget(0);
                    break;
            }
            stock->SetFlags(StockFlag::kQuoteValid);  // the quote record is stored again
        }
    }
    SetWatchListDirty();
    return true;
}

void SetStickyNote(CQuoDoc& doc, CStock& stock, int command) {
    uint32_t bits = 0;
    switch (command) {
        case cmd::kFusenRed:
            bits = StockFlag::kFusen1;
            break;
        case cmd::kFusenGreen:
            bits = StockFlag::kFusen2;
            break;
        case cmd::kFusenBlue:
            bits = StockFlag::kFusen3;
            break;
        case cmd::kFusenNone:
            break;
        default:
            // Leaves before the lock and the dirty mark, unlike kFusenNone, which goes on with no
            // bits to set.
            return;
    }
    {
        plat::ExclusiveRecordLock lock(doc.Universe().RecordLock());
        // The old colour goes first, because setting bits alone would leave a red note turned blue
        // with both kFusen1 and kFusen3.
        stock.ClearFlags(StockFlag::kFusenMask);
        if (bits != 0) stock.SetFlags(bits);
    }
    MarkUserMarksDirty(UserMarkFile::Fusen);
}

}  // namespace cmdact
