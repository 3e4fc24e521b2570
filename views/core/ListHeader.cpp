/*
 * Decides which table columns a list shows and how wide each one is. BuildListHeader decodes the
 * folder number into a Shown and offers columns to a Builder, whose Add drops hidden and repeated
 * ones, so the order of the calls is the order of the header. SheetOfShownList uses the same
 * decoding to choose the sheet a list opens on. Masks and widths travel to and from the settings
 * on their own, and the header depends on the masks passed in.
 */
#include "views/core/ListHeader.h"

#include <optional>

#include "data/settings/RegData.h"
#include "data/universe/DocCom.h"
#include "data/universe/FolderNumbers.h"

namespace {

using namespace ListCol;

// The notification folders of kind 1, by number (1 to 19).
namespace AlertFolder {
constexpr int kStopHigh = 1;         // ストップ高
constexpr int kStopLow = 2;          // ストップ安
constexpr int kLongWhite = 3;        // 大陽線
constexpr int kLongBlack = 4;        // 大陰線
constexpr int kLongLowerShadow = 5;  // 長い下髭
constexpr int kLongUpperShadow = 6;  // 長い上髭
constexpr int kHighRatio = 7;        // 高値(率)
constexpr int kLowRatio = 8;         // 安値(率)
constexpr int kRange = 9;            // 変動幅
constexpr int kVolumeA = 10;         // 出来高異常Ａ to Ｅ: 10 to 14
constexpr int kVolumeE = 14;
constexpr int kBase = 15;     // 基準株価
constexpr int kUpper = 16;    // 上値目標
constexpr int kLower = 17;    // 下値目標
constexpr int kMemo = 18;     // コメント
constexpr int kSpecial = 19;  // 特別気配
constexpr int kLast = 19;
}  // namespace AlertFolder

// The rankings of a scope, by kind (0 to 12).
namespace RankingKind {
constexpr int kUp = 0;            // 上昇率
constexpr int kDown = 1;          // 下落率
constexpr int kRange = 2;         // 変動幅
constexpr int kUpToday = 3;       // 上昇率(当日比)
constexpr int kDownToday = 4;     // 下落率(当日比)
constexpr int kVolume = 5;        // 出来高
constexpr int kTurnover = 6;      // 回転率
constexpr int kTradingValue = 7;  // 売買代金
constexpr int kValueTop = 10;     // 時価総額上位
constexpr int kValueBottom = 11;  // 時価総額下位
constexpr int kYield = 12;        // 高利回り
}  // namespace RankingKind

// The shown list as the header needs it: an alert folder (1-19) or a ranking kind (0-12).
struct Shown {
    int alert = 0;     // 0: no notification list
    int ranking = -1;  // -1: no ranking
    bool IsVolumeAlert() const {
        return alert >= AlertFolder::kVolumeA && alert <= AlertFolder::kVolumeE;
    }
};

// At most one of the two fields is set, since a folder has one kind. A number outside 1 to 19, or
// a ranking number that does not decode, leaves both unset, and then nothing is forced.
Shown DecodeShown(int kind, int folder) {
    Shown s;
    if (kind == FolderKind::kSignal && folder >= 1 && folder <= AlertFolder::kLast)
        s.alert = folder;
    if (kind == FolderKind::kRanking) {
        if (const auto id = RankingFolder::Decode(folder)) s.ranking = id->kind;
    }
    return s;
}

// Whether the shown list forces a column of sheet 0x1 into the header.
bool Forced(int column, const Shown& s) {
    // BuildListHeader asks this on the quote sheet alone; the other sheets take their columns from
    // the table's sheet bits.
    switch (column) {
        case Ratio:
            return s.ranking == RankingKind::kUp || s.ranking == RankingKind::kDown;
        case RatioM:
            return s.ranking == RankingKind::kRange || s.alert == AlertFolder::kRange;
        case RatioS:
            return s.ranking == RankingKind::kUpToday || s.ranking == RankingKind::kDownToday ||
                   s.alert == AlertFolder::kLongWhite || s.alert == AlertFolder::kLongBlack;
        case RatioT:
            return s.alert == AlertFolder::kStopHigh || s.alert == AlertFolder::kLongUpperShadow;
        case RatioB:
            return s.alert == AlertFolder::kStopLow || s.alert == AlertFolder::kLongLowerShadow;
        case RatioH:
            return s.alert == AlertFolder::kHighRatio;
        case RatioL:
            return s.alert == AlertFolder::kLowRatio;
        case Volume:
            return s.ranking == RankingKind::kVolume;
        case VRatio:
            return s.ranking == RankingKind::kTurnover || s.IsVolumeAlert();
        case Baibai:
            return s.ranking == RankingKind::kTradingValue;
        case Ask:
        case Bid:
            return s.alert == AlertFolder::kSpecial;
        default:
            return false;
    }
}

class Builder {
public:
    ListHeader header;
    // The first call for a column fixes its position and later ones are ignored, so callers may
    // offer a column twice. The hidden mark wins even over a forced column.
    void Add(int column) {
        if (column < 0 || column >= kListColumnCount) return;
        if (kListColumns[column].flags & ListColumnMark::kHidden) return;
        int& slot = header.index[static_cast<size_t>(column)];
        if (slot >= 0) return;
        // Taken before the push, so the first column gets position 0. The reference points into
        // the fixed index array, which growing columns does not move.
        slot = header.Count();
        header.columns.push_back(column);
    }
    // Every table column of the sheet, in table order.
    void AddSheet(uint32_t sheet) {
        for (int c = 0; c < kListColumnCount; ++c) {
            // Masking with kSheetMask keeps the other marks in flags, such as kHidden or kForm,
            // from being taken for a sheet.
            if (kListColumns[c].flags & sheet & ListColumnMark::kSheetMask) Add(c);
        }
    }
};

}  // namespace

ListHeader BuildListHeader(int kind, uint32_t sheet, int folder, const ListMasks& m) {
    Builder b;
    b.Add(Name);
    // In these kinds the stock and trade masks have no effect, and only the kTrade sheet reads the
    // portfolio mask. A sheet not named here leaves just the name and the filler.
    if (kind >= 5 && kind <= 7) {
        if (sheet == ListSheet::kTrade) {
            for (const ColumnMaskBit& bit : kPortfolioDispBits) {
                if (m.portfolio & bit.bit) b.Add(bit.column);
            }
            b.Add(Comment);
        } else if (sheet == ListSheet::kTradeHistory || sheet == ListSheet::kCashHistory) {
            b.Add(Dealing);
            b.AddSheet(sheet);
            b.Add(Comment);
        } else if (sheet == ListSheet::kPriceGain || sheet == ListSheet::kOpenGain ||
                   sheet == ListSheet::kRealized || sheet == ListSheet::kHolding ||
                   sheet == ListSheet::kTotal) {
            b.AddSheet(sheet);
        }
    } else {
        const Shown shown = DecodeShown(kind, folder);
        if (kind == FolderKind::kRanking) b.Add(Rank);
        if ((m.stock & 0x20) || shown.IsVolumeAlert()) b.Add(Signal);
        if (m.stock & 0x10) b.Add(Score);
        if (m.stock & 0x4) b.Add(Market);
        // The basic sheet shows sector and closing even with their mask bits off.
        if ((m.stock & 0x8) || sheet == ListSheet::kBasic) b.Add(Sector);
        if ((m.stock & 0x100) || sheet == ListSheet::kBasic) b.Add(Closing);
        b.Add(Trade);
        if (sheet == ListSheet::kQuote) {
            for (const ColumnMaskBit& bit : kTradeDispBits) {
                // The columns shown only in notification lists come between 当日比 and 出来高.
                if (bit.column == Volume) {
                    // Placed when the loop reaches Volume, whether or not Volume itself is shown:
                    // folder 1 gets RatioT here even with the trade mask at 0.
                    for (int c : {RatioT, RatioB, RatioH, RatioL})
                        if (Forced(c, shown)) b.Add(c);
                }
                // A forced column keeps its place in the bit table, so forcing changes which
                // columns appear but not their order.
                if ((m.trade & bit.bit) || Forced(bit.column, shown)) b.Add(bit.column);
            }
            if (m.stock & 0x40) b.Add(Comment);
        } else {
            b.AddSheet(sheet);
            // The sheet's own columns may already include Comment; Add then ignores this one.
            if (sheet == ListSheet::kComment || (m.stock & 0x40)) b.Add(Comment);
        }
    }
    b.Add(Dummy);
    // A member of a local object is not moved implicitly, so without std::move the whole header
    // would be copied.
    return std::move(b.header);
}

uint32_t SheetOfShownList(int kind, int folder) {
    const Shown s = DecodeShown(kind, folder);
    if (s.alert > 0) {
        if (s.alert == AlertFolder::kBase || s.alert == AlertFolder::kUpper ||
            s.alert == AlertFolder::kLower)
            return ListSheet::kBasis;
        if (s.alert == AlertFolder::kMemo) return ListSheet::kComment;
        return ListSheet::kQuote;
    }
    if (s.ranking >= 0) {
        if (s.ranking == RankingKind::kValueTop || s.ranking == RankingKind::kValueBottom ||
            s.ranking == RankingKind::kYield)
            return ListSheet::kBasic;
        return ListSheet::kQuote;
    }
    return 0;
}

void ListMasks::Load(CRegData& settings) {
    // Settings hold ints while the masks are unsigned. Load and Save cast in opposite directions,
    // so a round trip keeps the bits.
    stock = static_cast<uint32_t>(settings.GetStockDisp(static_cast<int>(kStockDispDefault)));
    trade = static_cast<uint32_t>(settings.GetTradeDisp(static_cast<int>(kTradeDispDefault)));
    portfolio =
        static_cast<uint32_t>(settings.GetPortfolioDisp(static_cast<int>(kPortfolioDispDefault)));
    disp = static_cast<uint32_t>(settings.GetListDisp(static_cast<int>(ListDisp::kDefault)));
}

void ListMasks::Save(CRegData& settings) const {
    settings.SetStockDisp(static_cast<int>(stock));
    settings.SetTradeDisp(static_cast<int>(trade));
    settings.SetPortfolioDisp(static_cast<int>(portfolio));
    settings.SetListDisp(static_cast<int>(disp));
}

int DefaultColumnWidth(int column, const ITextMeasurer& measurer) {
    if (column < 0 || column >= kListColumnCount) return 0;
    // A sample 60 pixels wide gives 76, or 104 for the name column.
    return measurer.TextWidth(kListColumns[column].widthSample) + 16 + (column == Name ? 28 : 0);
}

void CListColumnWidths::Load(CRegData& settings, const ITextMeasurer& measurer) {
    // The default is measured (text extents, slow) only for a width not stored.
    for (int c = 0; c < kListColumnCount; ++c) {
        const std::optional<int> stored = settings.FindListViewWidth(c);
        // The test is for presence, not value: a stored width of 0 is kept and not replaced by the
        // default.
        Set(c, stored ? *stored : settings.GetListViewWidth(c, DefaultColumnWidth(c, measurer)));
    }
}

void CListColumnWidths::Save(CRegData& settings) const {
    // Load has to come first: a new object holds zeros, and this would store them for shown and
    // hidden columns alike.
    for (int c = 0; c < kListColumnCount; ++c) settings.SetListViewWidth(c, Get(c));
}
