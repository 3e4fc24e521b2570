/*
 * Turns numbers into fixed strings by position: an entry's place in its table is its number, so
 * the order of entries is part of the data. Lookup serves the display names and answers "---"
 * outside the table. LookupRange serves tables whose numbering may start above zero and answers
 * null instead, which callers have to check for. Both take the table's length from its type, so an
 * appended entry is reachable at once. The returned pointers refer to string literals, which stay
 * valid for the whole run and are not to be freed.
 */
#include "data/stock/StockNames.h"

#include <cstddef>
#include <iterator>

namespace {

// The market number picks an entry here and in kSuffixes of MarketWebSuffix: 5 gives "東証Ｇ" here
// and ".t" there. An entry inserted in the middle would renumber those after it and part the two
// tables.
const char* const kMarkets[] = {"全市場", "東証Ｐ", "東証Ｓ", "大証１", "大証２", "東証Ｇ",
                                "名証Ｐ", "名証MN", "マザー", "ヘラク", "東証外", "福岡",
                                "札幌",   "NYSE",   "NAS",    "WORLD",  "廃止",   "倒産"};

const char* const kSectors[] = {
    "全業種",   "水産・農林", "鉱業",       "建設",       "食品",       "繊維",       "紙・パルプ",
    "化学",     "医薬品",     "石油",       "ゴム",       "窯業",       "鉄鋼",       "非鉄金属",
    "金属製品", "機械",       "電機",       "輸送用機器", "精密",       "その他製造", "卸売業",
    "小売業",   "銀行",       "その他金融", "証券",       "保険",       "不動産",     "陸運",
    "海運",     "空運",       "倉庫・運輸", "情報通信",   "電力・ガス", "サービス",   "優出証券",
    "ＥＴＦ",   "ＲＥＩＴ",   "海外企業",   "国内指標",   "海外指標"};

// Grades rise with the number, from Ｅ at 1 to Ａ at 5. Grade 0 shows a full-width blank, so it
// differs from the "---" of a number outside the table.
const char* const kSignalGrades[] = {"　", "Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ"};
const char* const kRatings[] = {"－", "Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "除外"};
// Grade 6 shows the same "---" that Lookup gives outside the table, so the two can't be told apart
// by the text.
const char* const kDividendGrades[] = {"除外", "Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "---", "評価外"};
// Runs against the grade tables above: here 0 is Ａ and the letters fall as the number rises.
const char* const kDifficulties[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "－"};
const char* const kRisks[] = {"正常",   "ほぼ正常", "要認知",   "要監視", "要注意",
                              "要喚起", "要警戒",   "実質破綻", "評価外"};
const char* const kValuations[] = {"分類外", "減額型", "超割安", "割安",   "準割安",
                                   "適正",   "準割高", "割高",   "超割高", "投機型"};
const char* const kBenefits[] = {"---", "○", "全月"};
const char* const kReportGroups[] = {
    "すべての業種", "アパレル",   "食品・スーパー", "コンビニ", "ドラッグストア", "生活雑貨・家電",
    "外食チェーン", "通販・ＥＣ", "百貨店",         "サービス", "ネットサービス", "その他",
    "予備"};
const char* const kErrors[] = {"システムエラー",
                               "中止",
                               "通信エラー",
                               "接続エラー",
                               "該当する銘柄がありません",
                               "チャートエラー",
                               "時系列情報エラー",
                               "キャッシュエラー",
                               "リミットエラー"};

// Codes 1050 to 1094.
const char* const kWorldIndices[] = {
    "^DJI",   "^GSPC", "^IXIC",   "^GSPTSE",   "^MXX",  "^IGRA",   "^IBC",   "^BVSP",  "^MERV",
    "^IPSA",  "^AORD", "^NZ40",   "000001.SS", "^HSI",  "^KS11",   "^TWII",  "^PSI",   "^STI",
    "^SETI",  "^JKSE", "^KLSE",   "^BSESN",    "^KSE",  "^CSE",    "^TA100", "^CCSI",  "^MTMS",
    "^OSEAX", "^NTOT", "^SXAXPI", "^PX50",     "^SAX",  "^XU100",  "^ATG",   "^GDAXI", "^AEX",
    "^BFX",   "^KFX",  "^ATX",    "^SSMI",     "^FCHI", "^MIBTEL", "^SMSI",  "^BVL30", "^FTSE"};
// Keeps the last code at 1050 + 45 - 1 = 1094. A lost or added entry would shift the codes behind
// it, so the build stops; replacing a symbol in its place shifts nothing.
static_assert(std::size(kWorldIndices) == 45);

// Codes 1100 to 1143.
const char* const kUsStocks1[] = {
    "AA",  "AIG", "BRK-B", "BA",  "BAC", "C",   "CAT", "CVX", "DWDP", "DIS",  "GE",
    "GM",  "HD",  "HPQ",   "IBM", "JNJ", "JPM", "KO",  "MCD", "MMM",  "MRK",  "PFE",
    "PG",  "T",   "UTX",   "VZ",  "WMT", "XOM", "KFT", "TRV", "TWTR", "BABA", "MA",
    "UNH", "V",   "WFC",   "AXP", "DOW", "GS",  "NKE", "WBA", "CRM",  "HON",  "GME"};
static_assert(std::size(kUsStocks1) == 44);

// Codes 1200 to 1299.
const char* const kUsStocks2[] = {
    "AAPL", "ABGX", "ADBE", "AMD",  "ADLAC", "ADRX", "ALTR",  "AMAT", "AMCC", "AMGN",
    "AMZN", "APOL", "ATML", "BBBY", "BEAS",  "BGEN", "BMET",  "BRCD", "AVGO", "COIN",
    "CEFT", "CEPH", "CHIR", "CHKP", "CHTR",  "CIEN", "CMCSA", "CMVT", "CNXT", "COST",
    "CPWR", "CSCO", "CTAS", "CTXS", "CYTC",  "DOCU", "DISH",  "EBAY", "ERTS", "ESRX",
    "FISV", "FLEX", "META", "GRVY", "GILD",  "GOOG", "HGSI",  "ICOS", "IDPH", "IDTI",
    "IMCL", "IMNX", "INTC", "INTU", "ITWO",  "IVGN", "JDSU",  "JNPR", "KLAC", "LLTC",
    "MCHP", "MU",   "MERQ", "MLNM", "MOLX",  "MSFT", "MXIM",  "NTAP", "NVDA", "NFLX",
    "NXTL", "ORCL", "PAYX", "PCAR", "PDLI",  "PMCS", "PSFT",  "QCOM", "QLGC", "RATL",
    "RFMD", "SANM", "SBUX", "SEBL", "SEPR",  "SNPS", "SPLS",  "SPOT", "SSCC", "SUNW",
    "SYMC", "SPCX", "TSLA", "USAI", "VRSN",  "VRTS", "VTSS",  "WCOM", "XLNX", "ZM"};
// A full hundred entries, so every code from 1200 to 1299 has a symbol.
static_assert(std::size(kUsStocks2) == 100);

template <size_t N>
const char* Lookup(const char* const (&table)[N], int i) {
    return i >= 0 && static_cast<size_t>(i) < N ? table[i] : "---";
}

template <size_t N>
const char* LookupRange(const char* const (&table)[N], int first, int n) {
    // The test against first comes before the subtraction, so n - first is never negative. With
    // first 1100 and 44 entries, 1143 gives index 43, the last one, and 1144 gives null.
    return n >= first && static_cast<size_t>(n - first) < N ? table[n - first] : nullptr;
}

}  // namespace

const char* MarketName(int market) {
    return Lookup(kMarkets, market);
}
const char* SectorName(int sector) {
    return Lookup(kSectors, sector);
}
const char* SignalGradeName(int grade) {
    return Lookup(kSignalGrades, grade);
}
const char* RatingName(int rating) {
    return Lookup(kRatings, rating);
}
const char* DividendGradeName(int grade) {
    return Lookup(kDividendGrades, grade);
}
const char* DifficultyName(int grade) {
    return Lookup(kDifficulties, grade);
}
const char* RiskName(int level) {
    return Lookup(kRisks, level);
}
const char* ValuationName(int level) {
    return Lookup(kValuations, level);
}
const char* BenefitName(int benefit) {
    return Lookup(kBenefits, benefit);
}
const char* ReportSectorGroupName(int group) {
    return Lookup(kReportGroups, group);
}

// Numbering starts at 1, so code 0 gives null rather than the first text.
const char* ErrorName(int code) {
    return LookupRange(kErrors, 1, code);
}

const char* MarketWebSuffix(int market) {
    static const char* const kSuffixes[] = {"",   ".t", ".t", ".o", ".o", ".t", ".n", ".n", ".t",
                                            ".j", ".t", ".f", ".s", "",   "",   "",   "",   ""};
    static_assert(std::size(kSuffixes) == 18);
    // An empty suffix and null mean different things: market 13 gives "", market 18 gives null.
    return LookupRange(kSuffixes, 0, market);
}

const char* PeriodLetter(int period) {
    static const char* const kLetters[] = {"t", "d", "w", "m", "y"};
    return LookupRange(kLetters, 0, period);
}

// Tries the three code ranges in turn. They don't overlap, so at most one can match: 1205 misses
// the first two and gives entry 5 of the last, "ADRX". Codes in the gaps, 1095 to 1099 and 1144 to
// 1199, give null.
const char* WebSymbolOf(int n) {
    if (const char* s = LookupRange(kWorldIndices, 1050, n)) return s;
    if (const char* s = LookupRange(kUsStocks1, 1100, n)) return s;
    return LookupRange(kUsStocks2, 1200, n);
}
