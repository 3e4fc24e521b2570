#include "data/universe/DocCom.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>

#include "data/DataFolder.h"
#include "data/common/Helpers.h"
#include "data/common/MessageBox.h"
#include "data/lists/ListRecords.h"
#include "data/settings/RegData.h"
#include "data/stock/Alarm.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/stock/StockNames.h"
#include "data/store/QuoteDB.h"
#include "data/universe/UserMarks.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

namespace {

constexpr size_t kMaxLineBytes = 4096;  // no line of these files comes near this
constexpr const char* kMemoFile = "MEMO.TXT";
constexpr const char* kFusenFile = "FUSEN.TXT";
constexpr const char* kFundaFile = "FUNDA.TXT";
constexpr const char* kZaimuFile = "ZAIMU.TXT";
constexpr const char* kNoMemory = "メモリが足りません";

// The selection bit of a market the master may hold; 0 for a market the loader refuses.
uint32_t MarketBit(int market) {
    switch (market) {
        case StockMarket::kTsePrime:
            return 0x1;
        case StockMarket::kTseStandard:
            return 0x2;
        case StockMarket::kTseGrowth:
            return 0x10;
        case StockMarket::kNsePremier:
            return 0x40;
        case StockMarket::kNseMain:
            return 0x80;
        case StockMarket::kTseForeign:
            return 0x1000;
        case StockMarket::kFukuoka:
            return 0x2000;
        case StockMarket::kSapporo:
            return 0x4000;
        case StockMarket::kNyse:
            return 0x10000;
        case StockMarket::kNasdaq:
            return 0x20000;
        case StockMarket::kWorld:
            return 0x100000;
        case StockMarket::kDelisted:
        case StockMarket::kBankrupt:
            return 0x80000000u;
        default:
            return 0;
    }
}

// Room for one more record before it is made, so that adding it to the list cannot fail;
// the room grows by doubling, as push_back's would.
void ReserveOneMore(std::vector<CStock*>& list) {
    if (list.size() == list.capacity()) list.reserve(std::max<size_t>(16, list.size() * 2));
}

// Cuts a text in place to what fits the field's CP932 bytes, on a whole character; most fit.
void CutToCp932(std::string& text, size_t maxBytes) {
    if (!plat::Cp932Fits(text, maxBytes)) text = plat::Cp932Cut(text, maxBytes);
}

bool IsSkippedCode(std::string_view code) {
    return code == "1002" || code == "1005" || code == "1008" || code == "1010" || code == "1020";
}

// A small cursor over one line, reading fields the way the file formats were written.
class FieldReader {
public:
    explicit FieldReader(std::string_view s) : s_(s) {}

    // Up to the next comma (or, with stopAtLineEnd, CR/LF too); at least one character.
    bool Text(std::string_view& out, bool stopAtLineEnd = false) {
        size_t start = i_;
        if (stopAtLineEnd) {
            while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '\r' && s_[i_] != '\n') ++i_;
        } else {
            i_ = std::min(s_.find(',', i_), s_.size());
        }
        if (i_ == start) return false;
        out = s_.substr(start, i_ - start);
        return true;
    }

    // An integer with automatic base: 0x hexadecimal, a leading 0 octal, else decimal; one
    // beyond the int range is held at its limit.
    bool Integer(int& out) {
        SkipSpaces();
        int64_t v = 0;
        if (!ScanCInteger(s_, i_, v)) return false;
        out = ClampToInt(v);
        return true;
    }

    bool Char(char c) {
        if (i_ >= s_.size() || s_[i_] != c) return false;
        ++i_;
        return true;
    }

    void SkipSpaces() {
        while (i_ < s_.size() && IsCSpace(s_[i_])) ++i_;
    }
    bool AtEnd() {
        SkipSpaces();
        return i_ >= s_.size();
    }
    // One word: a run of characters other than white space.
    bool Word(std::string_view& out) {
        SkipSpaces();
        size_t start = i_;
        while (i_ < s_.size() && !IsCSpace(s_[i_])) ++i_;
        if (i_ == start) return false;
        out = s_.substr(start, i_ - start);
        return true;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

struct MasterRecord {
    std::string_view code, name, fullName;
    int market = 0, sector = 0, listingDate = 0;
};

// "%31[^,],%i,%i,%31[^,],%i,%63[^,\r\n]": six fields; the code and name hold at most 31
// bytes, the sixth text is cut to 63.
bool ParseMasterLine(std::string_view line, MasterRecord& r) {
    FieldReader f(line);
    if (!f.Text(r.code) || !plat::Cp932Fits(r.code, 31) || !f.Char(',')) return false;
    if (!f.Integer(r.market) || !f.Char(',')) return false;
    if (!f.Integer(r.sector) || !f.Char(',')) return false;
    if (!f.Text(r.name) || !plat::Cp932Fits(r.name, 31) || !f.Char(',')) return false;
    if (!f.Integer(r.listingDate) || !f.Char(',')) return false;
    if (!f.Text(r.fullName, true)) return false;
    return f.AtEnd();
}

// The version record: its code field reads as the integer -3.
bool IsVersionRecord(std::string_view line) {
    FieldReader f(line.substr(0, line.find(',')));
    int v = 0;
    return f.Integer(v) && v == -3 && f.AtEnd();
}

std::string ShowTwoLines(const char* first, const std::string& lastTaken) {
    std::string text = std::string(first) + "\n　>" + lastTaken + " の次行で中断";
    MessageBoxOk(text);
    return text;
}

// Equal under the case folding of FindTextNoCase, character by character.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    return Utf8CharCount(a) == Utf8CharCount(b) &&
           FindTextNoCase(a.c_str(), b.c_str()) == a.c_str();
}

// The last character of s and where it starts.
std::string_view LastChar(std::string_view s, size_t* start = nullptr) {
    if (s.empty()) return {};
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    if (start) *start = i;
    return s.substr(i);
}

// ---- Lines of the mark files: each reader says whether the line reads; a blank line reads
// and gives nothing.

// MEMO.TXT: codes separated by white space, one a line as written. Every good code goes to
// each (when given), also on a line that holds a bad word.
bool ReadMemoLine(std::string_view text, const std::function<void(std::string_view)>& each) {
    FieldReader f(text);
    std::string_view code;
    bool ok = true;
    while (f.Word(code)) {
        if (!IsFourCharCode(code)) {
            ok = false;
        } else if (each) {
            each(code);
        }
    }
    return ok;
}

// FUSEN.TXT: code, tab, colour.
struct FusenLine {
    std::string_view code;
    int color = 0;
};
bool ReadFusenLine(std::string_view text, FusenLine& out) {
    FieldReader f(text);
    if (!f.Word(out.code)) return true;
    return f.Integer(out.color) && f.AtEnd();
}

// FUNDA.TXT: code and four numbers, or (older lines) code and the earnings per share.
struct FundaLine {
    std::string_view code;
    int values[4] = {-1, -1, -1, -1};
    int count = 0;
};
bool ReadFundaLine(std::string_view text, FundaLine& out) {
    FieldReader f(text);
    if (!f.Word(out.code)) return true;
    while (out.count < 4 && f.Integer(out.values[out.count])) ++out.count;
    return out.count > 0 && f.AtEnd();
}

bool MemoLineReads(std::string_view text) {
    return ReadMemoLine(text, nullptr);
}
bool FusenLineReads(std::string_view text) {
    FusenLine line;
    return ReadFusenLine(text, line);
}
bool FundaLineReads(std::string_view text) {
    FundaLine line;
    return ReadFundaLine(text, line);
}

// "MEMO.TXT、FUSEN.TXT", or with the extension replaced.
std::string JoinNames(const std::vector<std::string>& names, std::string_view ext) {
    std::string text;
    for (const std::string& n : names) {
        if (!text.empty()) text += "、";
        text += ext.empty() ? n : plat::WithExtension(n, ext);
    }
    return text;
}

bool IsFullWidthLetter(std::string_view ch) {
    // U+FF21-FF3A and U+FF41-FF5A: EF BC A1-BA and EF BD 81-9A.
    if (ch.size() != 3 || static_cast<unsigned char>(ch[0]) != 0xEF) return false;
    unsigned char b1 = ch[1], b2 = ch[2];
    return (b1 == 0xBC && b2 >= 0xA1 && b2 <= 0xBA) || (b1 == 0xBD && b2 >= 0x81 && b2 <= 0x9A);
}

}  // namespace

bool IsFourCharCode(std::string_view code) {
    if (code.size() != 4) return false;
    for (char c : code)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string_view StockNameOf(const CStock& stock) {
    std::string_view d = stock.displayName;
    if (d.size() > stock.code.size() && d.substr(0, stock.code.size()) == stock.code &&
        d[stock.code.size()] == ' ')
        return d.substr(stock.code.size() + 1);
    return d;
}

CDocCom::CDocCom() = default;

CDocCom::StockBlock::StockBlock(size_t n)
    : records(std::allocator<CStock>().allocate(n)), capacity(n) {}

CDocCom::StockBlock::~StockBlock() {
    std::destroy_n(records, used);
    std::allocator<CStock>().deallocate(records, capacity);
}

CDocCom::~CDocCom() {
    // Groups first, then the records, then the events, as they were built.
    ClearGroups();
    DeleteAllStocks();
    events_.clear();
}

const CDataFolder& CDocCom::DataFolder() const {
    return dataFolder_ ? *dataFolder_ : TheDataFolder();
}

std::string CDocCom::FilePath(std::string_view name) const {
    // Without a data folder there is no path: never a file relative to wherever we run.
    return DataFolder().FilePath(name);
}

void CDocCom::RemoveFile(std::string_view name) const {
    std::error_code ec;
    std::filesystem::remove(FilePath(name), ec);
}

CStock* CDocCom::NewRecord() {
    constexpr size_t kBlockRecords = 256;
    if (blocks_.empty() || blocks_.back()->used == blocks_.back()->capacity)
        blocks_.push_back(std::make_unique<StockBlock>(kBlockRecords));
    StockBlock& b = *blocks_.back();
    CStock* s = std::construct_at(b.records + b.used);
    ++b.used;
    // A record's id is the number of records in the list when it was made.
    s->recordNumber = static_cast<int>(stocks_.size());
    return s;
}

CStock* CDocCom::NewStock() {
    ReserveOneMore(stocks_);
    CStock* s = NewRecord();
    stocks_.push_back(s);
    return s;
}

void CDocCom::DeleteAllStocks() {
    stocks_.clear();
    blocks_.clear();
    sortedEnd_ = 0;
}

// ---- Loading ----

int CDocCom::LoadMaster() {
    marketSelection_ =
        static_cast<uint32_t>(TheRegData().GetSelect(static_cast<int>(kDefaultMarketSelection)));
    try {
        if (!LoadMarketFile()) {
            // Keep what was there for the user, and let the next start copy in a fresh master;
            // a master that could not be kept stays where it is.
            const std::string path = FilePath("MARKET.CSV");
            if (plat::KeepErrorCopy(path)) {
                RemoveFile("MARKET.CSV");
            } else if (std::error_code ec; std::filesystem::exists(path, ec)) {
                MessageBoxOk(
                    "MARKET.ERR を作成できなかったため、MARKET.CSV をそのまま残しました。");
            }
            return 0;
        }
        LoadBenefitFile();
        if (!LoadEventFile("EVENT.CSV")) RemoveFile("EVENT.CSV");
        BuildSectorGroups();
    } catch (const std::bad_alloc&) {
        MessageBoxOk(kNoMemory);
        ClearGroups();
        return 0;
    }
    return 1;
}

int CDocCom::LoadMarketFile() {
    CStock* blank = NewStock();
    blank->displayName = "---- ";
    sortedEnd_ = stocks_.size();

    plat::TextFileContent content =
        plat::ReadTextFile(FilePath("MARKET.CSV"), plat::FileEncoding::Cp932, kMaxLineBytes);
    if (!content.opened) {
        MessageBoxOk("銘柄データファイルが見つかりません");
        TheRegData().SetSaveFolder("");
        return 0;
    }
    if (content.lines.empty() && content.malformed.empty()) return 1;  // an empty master
    if (content.lines.empty() || content.lines.front().number != 1 ||
        !IsVersionRecord(content.lines.front().text)) {
        MessageBoxOk("銘柄データファイルのバージョンが違います");
        return 0;
    }

    bool skipped = !content.malformed.empty();
    const std::string* lastTaken = nullptr;  // the display name of the last record taken
    const auto lastTakenText = [&lastTaken] {
        return lastTaken ? *lastTaken : std::string("バージョン情報");
    };
    // Room for every line's record at once, rather than growing by doubling.
    stocks_.reserve(stocks_.size() + content.lines.size());
    for (size_t k = 1; k < content.lines.size(); ++k) {
        // White space between records, blank lines included, separates them like a line end;
        // it is neither part of the next code nor a malformed line.
        std::string_view text = content.lines[k].text;
        const size_t begin = text.find_first_not_of(" \t\r\n\v\f");
        if (begin == std::string_view::npos) continue;
        text.remove_prefix(begin);
        MasterRecord r;
        if (!ParseMasterLine(text, r)) {
            skipped = true;  // a malformed line is left out; the rest still loads
            continue;
        }
        if (!IsFourCharCode(r.code)) {
            ShowTwoLines("銘柄データファイルの証券コードが不正です", lastTakenText());
            DeleteAllStocks();
            return 0;
        }
        uint32_t bit = MarketBit(r.market);
        if (bit == 0) {
            ShowTwoLines("銘柄データファイルの市場設定が不正です", lastTakenText());
            return 0;
        }
        if ((marketSelection_ & bit) == 0 || IsSkippedCode(r.code)) continue;

        ReserveOneMore(stocks_);
        CStock* stock = NewRecord();
        stock->code = r.code;
        stock->market = r.market;
        stock->sector = r.sector >= 0 && r.sector <= 39 ? r.sector : 0;
        stock->displayName.reserve(r.code.size() + 1 + r.name.size());
        stock->displayName.append(r.code).append(1, ' ').append(r.name);
        CutToCp932(stock->displayName, 30);
        stock->name = r.fullName;
        CutToCp932(stock->name, CStock::kNameBytes);
        if (r.listingDate > 0) {
            stock->listingDate = r.listingDate;
            stock->listingDateText =
                DateText(r.listingDate / 10000, r.listingDate / 100 % 100, r.listingDate % 100);
        }
        lastTaken = &stock->displayName;
        // In front of the first record whose code is greater: equal codes keep file order. A
        // master in code order appends every record.
        if (sortedEnd_ == stocks_.size() && !(stock->code < stocks_.back()->code)) {
            stocks_.push_back(stock);
        } else {
            auto pos = std::upper_bound(
                stocks_.begin() + 1, stocks_.begin() + static_cast<ptrdiff_t>(sortedEnd_),
                stock->code, [](const std::string& c, const CStock* s) { return c < s->code; });
            stocks_.insert(pos, stock);
        }
        ++sortedEnd_;
    }
    if (skipped) MessageBoxOk("初期化に失敗しました");
    return 1;
}

void CDocCom::LoadBenefitFile() {
    plat::TextFileContent content =
        plat::ReadTextFile(FilePath("YUTAI.CSV"), plat::FileEncoding::Cp932, kMaxLineBytes);
    if (!content.opened) {
        RemoveFile("YUTAI.CSV");
        return;
    }
    for (const plat::TextLine& line : content.lines) {
        FieldReader f(line.text);
        std::string_view code;
        // The code starts the line and is followed by white space or the line end; a line
        // that is not like that is skipped.
        if (line.text.empty() || IsCSpace(line.text[0]) || !f.Word(code) || !IsFourCharCode(code))
            continue;
        if (CStock* s = FindStock(code, 0)) {
            s->benefit = 1;
        }
    }
}

int CDocCom::LoadEventFile(const std::string& fileName) {
    KabuEventFile file = ReadKabuEventFile(FilePath(fileName));
    if (!file.opened || !file.headerOk) return 0;
    try {
        for (CKabuEvent& e : file.events) events_.push_back(std::move(e));
    } catch (const std::bad_alloc&) {
        MessageBoxOk(kNoMemory);
        events_.clear();
        return 0;
    }
    return 1;
}

void CDocCom::BuildSectorGroups() {
    for (int list = 2; list <= 5; ++list)
        for (int id = 0; id < kSectorGroups; ++id)
            groups_[list].push_back(std::make_unique<CGroup>(id, SectorName(id)));
}

void CDocCom::ClearGroups() {
    for (auto& list : groups_) list.clear();
}

// ---- User marks ----

void CDocCom::LoadUserMarks(int force) {
    if (force) {
        // A reload (the import) replaces the marks: none of those read before may stay and be
        // written again beside the new ones.
        for (CStock* s : stocks_) {
            s->ClearFlags(StockFlag::kHasMemo | StockFlag::kFusenMask);
            if (!s->funda.HasUserOverride()) continue;
            s->funda.SetUserEquityRatio(-1);
            s->funda.SetUserBps(-1);
            s->funda.SetUserEps(-1);
            s->funda.SetUserDividend(-1);
            s->funda.Recalc();
            s->alarm.Evaluate();
        }
    }
    std::vector<std::string> faulty, kept, notKept;  // faulty: in file order
    // Each file is read through the safe-rewrite reader, so that a save stopped between its
    // renames is restored; lineOk judges the lines of its work file. apply takes a line in and
    // says whether it read.
    auto load = [&](const char* name, bool (*lineOk)(std::string_view),
                    const std::function<bool(std::string_view)>& apply) {
        const std::string path = FilePath(name);
        plat::SavedFileContent saved = listfile::ReadSavedFile(path, kMaxLineBytes, lineOk);
        bool bad = !saved.content.malformed.empty();
        for (const plat::TextLine& line : saved.content.lines) {
            if (!apply(line.text)) bad = true;
        }
        if (!bad) return;
        faulty.push_back(name);
        (plat::KeepErrorCopy(path, saved.readFrom) ? kept : notKept).push_back(name);
    };

    load(kMemoFile, MemoLineReads, [&](std::string_view text) {
        return ReadMemoLine(text, [&](std::string_view code) {
            if (CStock* s = FindStock(code, 0)) s->SetFlags(StockFlag::kHasMemo);
        });
    });
    load(kFusenFile, FusenLineReads, [&](std::string_view text) {
        FusenLine line;
        if (!ReadFusenLine(text, line)) return false;
        CStock* s = line.code.empty() ? nullptr : FindStock(line.code, 0);
        if (!s) return true;
        s->SetFlags(line.color == 2   ? StockFlag::kFusen2
                    : line.color == 3 ? StockFlag::kFusen3
                                      : StockFlag::kFusen1);
        return true;
    });
    load(kFundaFile, FundaLineReads, [&](std::string_view text) {
        FundaLine line;
        if (!ReadFundaLine(text, line)) return false;
        CStock* s = line.code.empty() ? nullptr : FindStock(line.code, 0);
        if (!s) return true;
        const int* v = line.values;
        if (line.count < 4) {
            // An older line holds the earnings per share only.
            if (v[0] != -1) s->funda.SetUserEps(v[0]);
        } else {
            if (v[0] != -1) s->funda.SetUserEquityRatio(v[0]);
            if (v[1] != -1) s->funda.SetUserBps(v[1]);
            if (v[2] != -1) s->funda.SetUserEps(v[2]);
            if (v[3] != -1) s->funda.SetUserDividend(v[3]);
        }
        s->funda.Recalc();
        s->alarm.Evaluate();
        return true;
    });

    if (!faulty.empty()) {
        std::string text =
            JoinNames(faulty, "") + " に読めない行がありました。読めた行だけを使います。";
        if (notKept.empty()) {
            text += "\n元のファイルは拡張子 ERR で残しました。";
        } else {
            // Say which copies exist, so that no one looks for one that was never made.
            if (!kept.empty())
                text += "\n" + JoinNames(kept, "ERR") + " に元のファイルを残しました。";
            text += "\n" + JoinNames(notKept, "ERR") + " を作成できませんでした。";
        }
        MessageBoxOk(text);
    }
    if (force) {
        for (UserMarkFile f :
             {UserMarkFile::Memo, UserMarkFile::Fusen, UserMarkFile::Funda, UserMarkFile::Zaimu})
            MarkUserMarksDirty(f);
    }
    loaded_ = 1;
}

int CDocCom::SaveUserMarks(int force) {
    if (!loaded_) return 1;
    struct Target {
        UserMarkFile kind;
        const char* name;
        bool open;
        std::vector<std::string> lines;
    } targets[] = {{UserMarkFile::Memo, kMemoFile, false, {}},
                   {UserMarkFile::Fusen, kFusenFile, false, {}},
                   {UserMarkFile::Funda, kFundaFile, false, {}},
                   {UserMarkFile::Zaimu, kZaimuFile, false, {}}};
    bool any = false;
    for (Target& t : targets) any |= (t.open = force || IsUserMarksDirty(t.kind));
    if (!any) return 1;

    for (const CStock* p : stocks_) {
        const CStock& s = *p;
        if (!IsFourCharCode(s.code)) continue;
        if (targets[0].open && s.HasFlag(StockFlag::kHasMemo)) targets[0].lines.push_back(s.code);
        if (targets[1].open) {
            if (s.HasFlag(StockFlag::kFusen1)) targets[1].lines.push_back(s.code + "\t1");
            if (s.HasFlag(StockFlag::kFusen2)) targets[1].lines.push_back(s.code + "\t2");
            if (s.HasFlag(StockFlag::kFusen3)) targets[1].lines.push_back(s.code + "\t3");
        }
        if (targets[2].open && s.funda.HasUserOverride()) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "\t%d\t%d\t%d\t%d", s.funda.userEquityRatio,
                          s.funda.userBps, s.funda.userEps, s.funda.userDividend);
            targets[2].lines.push_back(s.code + buf);
        }
        // Nothing is written to ZAIMU.TXT; it takes part in the save only.
    }

    int ok = 1;
    for (Target& t : targets) {
        if (!t.open) continue;
        std::string error;
        if (!plat::WriteTextFileSafely(FilePath(t.name), t.lines, plat::FileEncoding::Cp932,
                                       &error)) {
            MessageBoxOk(std::string(t.name) + " を保存できませんでした\n" + error);
            ok = 0;
        }
    }
    return ok;
}

// ---- Records ----

CStock* CDocCom::AddStock(std::string_view code) {
    try {
        CStock* s = NewStock();
        s->code = std::string(code);
        s->displayName = IsFourCharCode(code) ? std::string(code) + " ERR" : "---- ";
        return s;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

// What follows the load of a stored quote, in Refresh and LoadStoredQuotes alike; with the
// notification settings in use, or a copy of them taken for many records.
void FinishRefresh(CStock* stock, bool loaded, const AlarmSettings* settings = nullptr) {
    stock->SetFlags(StockFlag::kQuoteLooked);
    if (loaded) {
        stock->funda.Recalc();
        if (settings)
            stock->alarm.Evaluate(*settings);
        else
            stock->alarm.Evaluate();
    }
}

}  // namespace

void CDocCom::Refresh(CStock* stock) {
    if (!stock || stock->HasFlag(StockFlag::kQuoteLooked)) return;
    // Without a store the lookup finds nothing, as on a closed one.
    FinishRefresh(stock, quoteStore_ ? LoadQuoteRecord(stock, *quoteStore_)
                                     : ApplyStoredQuote(stock, nullptr, 0));
}

void CDocCom::Recompute(CStock* stock) {
    if (!stock) return;
    if (!stock->HasFlag(StockFlag::kQuoteLooked)) {
        Refresh(stock);
        return;
    }
    // As a load of its record would have succeeded: a delisted stock keeps none.
    const bool stored = stock->market >= StockMarket::kDelisted ||
                        (quoteStore_ && IsQuoteRecordSize(quoteStore_->ReadRecord(
                                            stock->code.c_str(), nullptr, 0)));
    FinishRefresh(stock, stored);
}

int CDocCom::LoadStoredQuotes() {
    struct Stored {
        std::string code;
        int size = 0;  // the stored length; only the lengths of the layouts are read
        unsigned char bytes[CStockQuoteRecord::kSize];
    };
    // In code order in one block: each record is found by a binary search.
    std::vector<Stored> stored;
    stored.reserve(stocks_.size());
    if (quoteStore_)
        quoteStore_->ReadAllRecords(
            [&](std::string_view code, const unsigned char* data, int size) {
                Stored& s = stored.emplace_back();
                s.code = std::string(code);
                s.size = size;
                std::memcpy(s.bytes, data,
                            static_cast<size_t>(std::clamp(size, 0, CStockQuoteRecord::kSize)));
            });
    const auto byCode = [](const Stored& a, const Stored& b) { return a.code < b.code; };
    // Stable: of two records of one code the one read last is taken.
    if (!std::is_sorted(stored.begin(), stored.end(), byCode))
        std::stable_sort(stored.begin(), stored.end(), byCode);
    const auto find = [&stored](const std::string& code) -> const Stored* {
        auto it =
            std::upper_bound(stored.begin(), stored.end(), code,
                             [](const std::string& c, const Stored& s) { return c < s.code; });
        return it != stored.begin() && (it - 1)->code == code ? &*(it - 1) : nullptr;
    };

    // The master's records are in code order as the store's now are: one walk through both
    // finds theirs. Of equal codes in the store the last is taken, as find does.
    size_t next = 0;
    const auto walk = [&stored, &next](const std::string& code) -> const Stored* {
        while (next < stored.size() && stored[next].code < code) ++next;
        const Stored* last = nullptr;
        for (size_t k = next; k < stored.size() && stored[k].code == code; ++k) last = &stored[k];
        return last;
    };

    plat::ExclusiveRecordLock lock(recordLock_);
    // "Today" and the session hour, which the fundamentals and the notifications read per
    // stock, are one moment for the whole load.
    plat::ScopedClockSnapshot moment;
    // So are the notification settings: one copy, taken once.
    const AlarmSettings settings = GetAlarmSettings();
    int filled = 0;
    for (size_t i = 0; i < stocks_.size(); ++i) {
        CStock* s = stocks_[i];
        if (s->HasFlag(StockFlag::kQuoteLooked)) continue;
        const Stored* record = i >= 1 && i < sortedEnd_ ? walk(s->code) : find(s->code);
        const bool loaded = record ? ApplyStoredQuote(s, record->bytes, record->size)
                                   : ApplyStoredQuote(s, nullptr, 0);
        // A delisted stock is "loaded" without a record: counted only when one was read.
        filled += loaded && s->market < StockMarket::kDelisted ? 1 : 0;
        FinishRefresh(s, loaded, &settings);
    }
    return filled;
}

CStock* CDocCom::FindStock(std::string_view code, int refresh) {
    CStock* found = nullptr;
    if (sortedEnd_ > 0) {
        // The head of the list is in code order (the blank record's empty code first).
        auto begin = stocks_.begin(), end = stocks_.begin() + static_cast<ptrdiff_t>(sortedEnd_);
        auto it = std::lower_bound(begin, end, code, [](const CStock* s, std::string_view c) {
            return std::string_view(s->code) < c;
        });
        if (it != end && (*it)->code == code) found = *it;
    }
    for (size_t i = sortedEnd_; !found && i < stocks_.size(); ++i)
        if (stocks_[i]->code == code) found = stocks_[i];
    if (found && refresh) Refresh(found);
    return found;
}

CStock* CDocCom::FindStockByName(std::string_view text) {
    if (text.empty()) return nullptr;
    if (Utf8CharCount(text) == 4 && text[0] >= '0' && text[0] <= '9')
        return FindStock(text, kRefresh);

    std::string wanted;
    ToFullWidthLetters(wanted, text);
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        std::string name(StockNameOf(*s));
        if (EqualsNoCase(name, wanted)) {
            Refresh(s);
            return s;
        }
        if (!IsTradedMarket(s->market)) continue;
        // The short-name rules count characters, whatever their width.
        const size_t chars = Utf8CharCount(name);
        if (chars < 3) continue;
        size_t lastStart = 0, prevStart = 0, beforeStart = 0;
        std::string_view last = LastChar(name, &lastStart);
        std::string_view prev = LastChar(std::string_view(name).substr(0, lastStart), &prevStart);
        std::string_view before =
            LastChar(std::string_view(name).substr(0, prevStart), &beforeStart);
        bool twoLetters = IsFullWidthLetter(last) && IsFullWidthLetter(prev);
        if (twoLetters && ((chars >= 4 && !before.empty() && !IsFullWidthLetter(before)) ||
                           (prev == "Ｈ" && last == "Ｄ"))) {
            if (EqualsNoCase(name.substr(0, prevStart), wanted)) {
                Refresh(s);
                return s;
            }
        }
        if (IsFullWidthLetter(last) && !prev.empty() && !IsFullWidthLetter(prev) &&
            EqualsNoCase(name.substr(0, lastStart), wanted)) {
            Refresh(s);
            return s;
        }
    }
    return nullptr;
}

const std::vector<std::unique_ptr<CGroup>>& CDocCom::Groups(int groupList) const {
    static const std::vector<std::unique_ptr<CGroup>> kNone;
    return groupList >= 0 && groupList < kGroupLists ? groups_[groupList] : kNone;
}

void CDocCom::RefreshAlarms() {
    LoadAlarmSettings();
    for (const auto& s : stocks_) {
        if (!s->HasFlag(StockFlag::kQuoteLooked)) continue;
        s->funda.Recalc();
        s->alarm.Evaluate();
    }
}

void CDocCom::ResetSignals() {
    LoadAlarmSettings();
    for (const auto& s : stocks_)
        if (s->HasFlag(StockFlag::kQuoteLooked))
            s->alarm.ClearSignal(AlarmBit::kNotifyMask | AlarmBit::kSeen);
}

int CDocCom::CountErrorStocks() const {
    int n = 0;
    for (const auto& s : stocks_) n += s->HasFlag(StockFlag::kError) ? 1 : 0;
    return n;
}
