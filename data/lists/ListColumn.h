// The list column table: every column that the stock list, the stock form's information list
// or the notified-stocks window can show. A column's index is its identity everywhere (header
// position map, cell texts of the stock and row records, sorting); its key names the
// column's width value under Window\ListView\Width. Also the sheets that group the columns,
// the sheet tabs of each folder kind, and the column masks the user switches from the menu.
#pragma once

#include <cstdint>

constexpr int kListColumnCount = 161;

struct ListColumn {
    const char* title;        // header text
    const char* key;          // ASCII key of the width value
    const char* widthSample;  // text whose measured width gives the default width
    int align;                // 0 left, 1 right
    uint32_t flags;           // ListSheet bits, and the marks below
};

namespace ListColumnMark {
constexpr uint32_t kSheetMask = 0x3FFFFF;  // bits 0-21: the sheets holding the column
constexpr uint32_t kNotified = 0x1000000;  // N: column of the notified-stocks window
constexpr uint32_t kForm = 0x2000000;      // F: item of the stock form's information list
constexpr uint32_t kHidden = 0x4000000;    // H: never shown
}  // namespace ListColumnMark

// The table, indexed by column.
extern const ListColumn kListColumns[kListColumnCount];

// Column indices by key.
namespace ListCol {
enum : int {
    Name,
    Rank,
    Signal,
    Score,
    Market,
    Sector,
    Closing,
    Trade,
    Open,
    High,
    Low,
    Close,
    Change,
    Ratio,
    RatioM,
    StopH,
    StopL,
    YosenRatio,
    InsenRatio,
    UHide,
    YosenM,
    RatioS,
    RatioT,
    RatioB,
    RatioH,
    RatioL,
    Volume,
    UnitVol,
    VRatio,
    Baibai,
    Time,
    Ask,
    Bid,
    News,
    Comment,
    Unit,
    UnitPrice,
    AllStocks,
    TotalPrice,
    Junsisan,
    Div,
    DivProfit,
    Yutai,
    PublicDate,
    Employees,
    AveIncome,
    AveAge,
    OverSeas,
    ClosingDate,
    Seiko,
    Kakuzuke,
    APS,
    LPS,
    BPS,
    Shihon,
    Lever,
    EPS,
    PBR,
    PER,
    MIX,
    ROA,
    ROE,
    BasisDate,
    Basis,
    BsRatio,
    TargetSell,
    SellRatio,
    TargetBuy,
    BuyRatio,
    Jogen,
    SpareUp,
    Riron,
    SpareMid,
    ValueSh,
    ValueJi,
    JiRatio,
    Risk,
    Hyouka,
    Sindan,
    Tosan,
    Wariyasu,
    Anzen,
    Syuueki,
    Seicho,
    Scale,
    Difficul,
    FlowVolume,
    FlowPrice,
    Dealing,
    BuyDate,
    SellDate,
    Buy,
    Sell,
    Num,
    BuyHyoka,
    SellHyoka,
    BuyValue,
    SellValue,
    TaxType,
    Junson,
    JunPro,
    JunChange,
    Fee,
    Tax,
    Soneki,
    Profit,
    ChangeS,
    Eat,
    Cut,
    HoldBuyAvg,
    HoldSellAvg,
    BuyNum,
    SellNum,
    HoldNum,
    HoldHyoka,
    HoldJunson,
    HoldFee,
    HoldTax,
    HoldSoneki,
    HoldProfit,
    BuyAvg,
    SellAvg,
    AllNum,
    AllHyoka,
    AllJunson,
    AllFee,
    AllTax,
    AllSoneki,
    AllProfit,
    Date,
    Bill,
    Zandaka,
    Ganpon,
    Account,
    ReleaseGetuji,
    Sche,
    Hosei,
    Monthly,
    Zenten,
    Kisonten,
    Zenten2,
    Kisonten2,
    SectorG,
    SecName,
    Quater,
    ReleaseDate,
    AIScore,
    AIAttri,
    GrowthCt,
    ZohaiCt,
    KabuBai,
    RironBai,
    RironNew,
    SokanAll,
    AlphaAVG,
    Vector,
    Correct,
    Zosyu,
    Zoeki,
    Progress,
    Dummy
};
}  // namespace ListCol
static_assert(ListCol::Dummy == kListColumnCount - 1);

// One bit per sheet.
namespace ListSheet {
constexpr uint32_t kQuote = 0x1;              // 株価情報
constexpr uint32_t kBasic = 0x2;              // 基本情報
constexpr uint32_t kFinance = 0x4;            // 財務情報
constexpr uint32_t kComment = 0x8;            // コメント
constexpr uint32_t kBasis = 0x10;             // 基準株価
constexpr uint32_t kRating = 0x20;            // 財務評価 (no tab)
constexpr uint32_t kResults = 0x40;           // 決算情報 (no tab)
constexpr uint32_t kNews = 0x80;              // ニュース (no tab)
constexpr uint32_t kMove = 0x100;             // 騰落情報 (no tab)
constexpr uint32_t kCapital = 0x200;          // 資本情報 (no tab)
constexpr uint32_t kTheory = 0x400;           // 理論株価 (no tab)
constexpr uint32_t kMonthly = 0x800;          // 月次情報 (no tab)
constexpr uint32_t kTrade = 0x1000;           // 取引情報
constexpr uint32_t kPriceGain = 0x2000;       // 株価損益
constexpr uint32_t kOpenGain = 0x4000;        // 含み損益
constexpr uint32_t kRealized = 0x8000;        // 実現損益
constexpr uint32_t kHolding = 0x10000;        // 持株損益
constexpr uint32_t kTotal = 0x20000;          // 通算損益
constexpr uint32_t kTradeHistory = 0x100000;  // 取引履歴
constexpr uint32_t kCashHistory = 0x200000;   // 入出履歴
}  // namespace ListSheet

struct ListSheetInfo {
    uint32_t bit;
    const char* caption;  // tab caption; null for a sheet without a tab
    const char* toolTip;
};
constexpr int kListSheetCount = 20;
extern const ListSheetInfo kListSheets[kListSheetCount];
// The entry of a sheet bit, or null.
const ListSheetInfo* FindListSheet(uint32_t bit);

// The sheet tabs of a folder kind, in tab order, with the image index of each tab.
struct ListSheetTab {
    uint32_t sheet;
    int image;
};
struct FolderSheetTabs {
    const ListSheetTab* tabs;
    int count;
    uint32_t initialSheet;
};
// Tabs of folder kind 0 to 9; kinds outside that range get the stock-sheet tabs.
FolderSheetTabs SheetTabsOfFolderKind(int kind);

// One bit of a column mask: which column it shows and its menu item.
struct ColumnMaskBit {
    uint32_t bit;
    int column;
    const char* menuText;
};

// Common columns of the stock sheets (Window\ListView StockDisp).
constexpr uint32_t kStockDispDefault = 39;
extern const ColumnMaskBit kStockDispBits[6];
// Optional columns of sheet 0x1 (TradeDisp), in header order.
constexpr uint32_t kTradeDispDefault = 0x2336;
extern const ColumnMaskBit kTradeDispBits[15];
// Optional columns of sheet 0x1000 of folder kinds 5 to 7 (PortfolioDisp), in header order.
constexpr uint32_t kPortfolioDispDefault = 0x1000DCC7;
extern const ColumnMaskBit kPortfolioDispBits[17];

// Display styles of the list (ListDisp).
namespace ListDisp {
constexpr uint32_t kColorScale = 0x1;  // colour-scale background; clear: stripes
constexpr uint32_t kBold = 0x2;        // held and watched stocks in bold
constexpr uint32_t kInverted = 0x20;   // notification items drawn inverted
constexpr uint32_t kAutoSort = 0x40;   // sorted again after an update
constexpr uint32_t kDefault = 0x62;
}  // namespace ListDisp
