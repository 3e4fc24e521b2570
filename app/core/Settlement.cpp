// CQuoDoc::SettlePosition: the settle dialog on an open position, then the settled row, the
// rest split off for a partial settlement, and the trade's account-history entry.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/common/Helpers.h"
#include "data/common/MessageBox.h"
#include "data/lists/DocFolio.h"
#include "data/lists/Quote.h"
#include "data/money/Calc.h"
#include "data/money/DocSec.h"
#include "data/stock/Stock.h"
#include "dialogs/core/SettleModel.h"
#include "doc/QuoDoc.h"
#include "doc/TradeDialogs.h"
#include "platform/RecordLock.h"

namespace {

// The opening side is the sell side of a short sale, the buy side otherwise.
CTax& OpeningSide(CQuote& row, int kind) {
    return kind == FolioKind::kMarginSell ? row.sellTax : row.buyTax;
}

// The opening commission's share of `shares` out of `held`, as the side's fixed fee: products
// of a commission and a share count pass 2^31.
void SetSplitFee(CTax& side, int commission, int shares, int held) {
    side.fixedFeeFlag = 1;
    side.fixedFee = ClampToInt(static_cast<int64_t>(commission) * shares / held);
}

// The settlement values: price, date and both snapshots, the closing one priced by the
// chosen plan.
void TakeSettlement(CQuote& row, int kind, const CSettleModel& m, CFees* plan) {
    if (kind == FolioKind::kMarginSell) {
        row.buyPrice = m.settlePrice;
        row.buyYear = m.date.year, row.buyMonth = m.date.month, row.buyDay = m.date.day;
        row.buyTax = m.settlement;
        row.sellTax = m.opening;
        row.buyTax.fees = plan;
    } else {
        row.sellPrice = m.settlePrice;
        row.sellYear = m.date.year, row.sellMonth = m.date.month, row.sellDay = m.date.day;
        row.buyTax = m.opening;
        row.sellTax = m.settlement;
        row.sellTax.fees = plan;
    }
}

// The account-history amount of a settled row: a short sale's closing purchase costs its
// amount with fees, a sale brings its net proceeds.
int64_t HistoryAmount(CQuote& row, bool shortSale) {
    if (shortSale) return -CCalc::AmountWithFee(row.buyPrice, row.shares, &row.buyTax);
    return CCalc::ProfitLoss(row.buyPrice, row.sellPrice, row.shares, row.taxType, &row.sellTax);
}

bool FitsInt(int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

void CQuoDoc::SettlePosition(CQuote* row) {
    if (row == nullptr || row->IsSummary() || !row->HasFlag(RowFlag::kPosition) ||
        row->kind == FolioKind::kSettled || tradeDialogs_ == nullptr)
        return;
    const int kind = row->kind;
    const bool shortSale = kind == FolioKind::kMarginSell;

    CQuoDocTrade access(*this);
    CSettleModel m(access);
    m.kind = kind;
    m.positionPrice = shortSale ? row->sellPrice : row->buyPrice;
    m.opening = OpeningSide(*row, kind);
    m.settlement = shortSale ? row->buyTax : row->sellTax;
    m.openingPlanIndex = PlanIndexOf(FeePlans(), m.opening.fees);
    m.planIndex = PlanIndexOf(FeePlans(), m.settlement.fees);
    m.taxTypeIndex = row->taxType + 1;
    m.sharesHeld = m.settleShares = row->shares;
    m.date = Today();
    m.comment = row->Memo();
    if (row->stock != nullptr) {
        plat::SharedRecordLock lock(Universe().RecordLock());
        m.settlePrice = row->stock->price;
        m.name = row->stock->displayName;
    }
    if (!tradeDialogs_->RunSettle(m)) return;

    const int settled = m.settleShares;
    const int held = row->shares;
    if (settled <= 0 || held <= 0 || settled > held) return;
    // A date with a 0 part is no date a settled row can carry.
    if (!m.date.IsComplete()) return;

    CFees* plan = FeePlans().GetFees(m.planIndex);
    // The history entry's amount is an int: a trade whose amount does not fit is refused
    // before anything changes, rather than written short.
    {
        CQuote probe = *row;
        probe.shares = settled;
        TakeSettlement(probe, kind, m, plan);
        if (!FitsInt(HistoryAmount(probe, shortSale))) {
            MessageBoxOk(kHistoryAmountTooLarge);
            return;
        }
    }
    CQuote* added = nullptr;  // the rest of a partial settlement
    if (settled < held) {
        // An unknown opening commission is split as none.
        const int commission = std::max(0, shortSale ? row->sellCommission : row->buyCommission);
        CQuote rest = *row;
        rest.shares = held - settled;
        added = Portfolio().AddPosition(rest);
        if (added == nullptr) return;
        plat::ExclusiveRecordLock lock(Universe().RecordLock());
        if (commission != 0) {
            SetSplitFee(OpeningSide(*added, kind), commission, added->shares, held);
            added->Update();
        }
        row->shares = settled;
        TakeSettlement(*row, kind, m, plan);
        if (commission != 0) SetSplitFee(OpeningSide(*row, kind), commission, settled, held);
    } else {
        plat::ExclusiveRecordLock lock(Universe().RecordLock());
        TakeSettlement(*row, kind, m, plan);
    }
    {
        plat::ExclusiveRecordLock lock(Universe().RecordLock());
        row->SetMemo(m.comment);
        row->kind = FolioKind::kSettled;
        row->Update();
        Portfolio().Recalc();
        Portfolio().SetDirty();
    }
    if (list_ != nullptr && added != nullptr && ShownKind() == 6 && ShownFolder() == row->folder) {
        // The new open row joins the list that shows the row's folder.
        list_->SuspendDrawing();
        list_->AddItem(added);
        list_->ResumeDrawing();
        list_->SortItems();
    }
    if (list_ != nullptr) {
        list_->RefreshItem(row);
        list_->RefreshSummaryRows();
    }

    const DateParts& d = m.date;
    AddHistoryEntry(m.accountIndex, row->code.c_str(), d.year, d.month, d.day,
                    shortSale ? HistKind::kPurchase : HistKind::kSale,
                    static_cast<int>(HistoryAmount(*row, shortSale)), row->shares,
                    m.comment.c_str());
}

void CQuoDoc::OnFolioAddCommand() {
    const int kind = ShownKind();
    if (kind == 7) return;
    if (kind == 6 && list_ != nullptr) {
        CQuote* row = list_->GetCurrentItem();
        if (row != nullptr && !row->IsSummary() && row->HasFlag(RowFlag::kPosition) &&
            row->kind != FolioKind::kSettled) {
            SettlePosition(row);
            return;
        }
    }
    if (tradeDialogs_ != nullptr) tradeDialogs_->RunAddFolio(-1, nullptr);
}

void CQuoDoc::OnHistAddCommand() {
    if (tradeDialogs_ != nullptr) tradeDialogs_->RunAddHist(-1, nullptr);
}
