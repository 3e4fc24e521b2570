/*
 * Converts watch list, portfolio and history records to and from tab-separated lines, and loads
 * and saves the files that hold them. LoadListFile gets the lines through ReadSavedFile and hands
 * each non-blank one to the caller's parse function. The Parse functions split a line, check its
 * code, try the current layout and then the older one, and fill the caller's record only when the
 * line is accepted. The Format functions write only the current layout, so an older record comes
 * out in it when formatted again. The memo is the last field of every layout, which MemoField
 * depends on.
 */
#include "data/lists/ListRecords.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <vector>

#include "data/common/Helpers.h"
#include "data/common/MessageBox.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

namespace listfile {

namespace {

// The views point into the line and are valid only while its text lives. There is always at least
// one field, so the parsers may read f[0] even for an empty line. Two tabs in a row give an empty
// field between them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// A whole field read like the C "%i" conversion (decimal, 0x hexadecimal, leading-0 octal),
// independent of the locale. False when the field is not one number or leaves the int range.
bool ReadInt(std::string_view field, int& out) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    // Read into 64 bits first, so that 3000000000 is seen to be out of range instead of being cut
    // down to an int.
    int64_t value = 0;
    if (!ScanCInteger(field, i, value) || i != field.size()) return false;
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// Reads fields[first .. first + count) into the given ints.
bool ReadInts(const std::vector<std::string_view>& fields, size_t first,
              std::initializer_list<int*> targets) {
    // Stops at the first field that is absent or bad, but the targets before it are already
    // overwritten. The parsers therefore read into a local record and reset leftovers before
    // accepting the older layout.
    size_t i = first;
    for (int* t : targets) {
        if (i >= fields.size() || !ReadInt(fields[i], *t)) return false;
        ++i;
    }
    return true;
}

// Prices of a line whose marker says whole yen are turned into tenths.
bool ToTenths(int& price) {
    // Tested before multiplying, because signed overflow is undefined: 214748364 passes and
    // becomes 2147483640, while 214748365 is refused.
    if (price > INT_MAX / 10 || price < INT_MIN / 10) return false;
    price *= 10;
    return true;
}

void AppendInt(std::string& s, int value) {
    // The longest int, -2147483648, takes 11 characters, so to_chars has enough room and its error
    // code needs no test.
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    s.append(buf, end);
    s += '\t';
}

// A text field never holds a tab or a line break, which would split the record.
void AppendText(std::string& s, std::string_view text) {
    // Only the new text is cleaned; starting at 0 would also turn the separators of the earlier
    // fields into spaces.
    const size_t from = s.size();
    s += text;
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\t' || s[i] == '\r' || s[i] == '\n') s[i] = ' ';
    }
    s += '\t';
}

}  // namespace

// Takes what follows the last tab, whatever the number of fields. A line without a tab has no
// memo.
std::string MemoField(std::string_view line) {
    size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos) return std::string();
    return plat::Cp932Cut(line.substr(tab + 1), kMemoBytes);
}

// MemoField makes no exception for kNoMemo, so a memo saved empty reads back as that text. No tab
// is added at the end, as MemoField would then find an empty last field.
std::string MemoText(std::string_view memo) {
    if (memo.empty()) return kNoMemo;
    std::string s(memo);
    for (char& c : s) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return s;
}

bool IsCodeOfLength(std::string_view code, size_t length) {
    // The bytes must be unsigned: with a signed char, CP932 lead bytes would be negative and fail
    // the test against the space.
    for (unsigned char c : code) {
        if (c <= ' ' || c == 0x7F) return false;
    }
    return plat::Cp932Length(code) == length;
}

// ---- SLIST.DAT ----

bool ParseWatchLine(std::string_view line, WatchRecord& out) {
    // Current layout: numbers in fields 1 to 10 and the memo in 11, hence 12 fields. The older one
    // has the base price in 7 and the memo in 8, hence 9.
    auto f = SplitTabs(line);
    WatchRecord r;
    if (!IsCodeOfLength(f[0], 4)) return false;
    r.code = std::string(f[0]);
    int reserved[3];
    if (f.size() >= 12 &&
        ReadInts(f, 1,
                 {&r.folder, &r.lowerTarget, &r.upperTarget, &reserved[0], &reserved[1],
                  &reserved[2], &r.year, &r.month, &r.day, &r.basePrice})) {
        r.oldForm = false;
    } else if (f.size() >= 9 && ReadInts(f, 1,
                                         {&r.folder, &r.lowerTarget, &r.upperTarget, &reserved[0],
                                          &reserved[1], &reserved[2], &r.basePrice})) {
        // An older line: the base price stands where the year stands now; no base date.
        r.year = r.month = r.day = 0;
        r.oldForm = true;
    } else {
        return false;
    }
    r.memo = MemoField(line);
    out = std::move(r);
    return true;
}

std::string FormatWatchLine(const WatchRecord& r) {
    std::string s;
    AppendText(s, r.code);
    // The three -1 values fill the reserved fields, which are ignored on reading but keep the date
    // and base price at the indices ParseWatchLine expects.
    for (int v : {r.folder, r.lowerTarget, r.upperTarget, -1, -1, -1, r.year, r.month, r.day,
                  r.basePrice}) {
        AppendInt(s, v);
    }
    s += MemoText(r.memo);
    return s;
}

// ---- PLIST.DAT ----

bool ParseFolioLine(std::string_view line, FolioRecord& out) {
    // The two plans are text in fields 11 and 17, so the numbers are read in three groups around
    // them: 1 to 10, 12 to 16 and 18 to 27. The memo is field 28.
    auto f = SplitTabs(line);
    FolioRecord r;
    if (!IsCodeOfLength(f[0], 4)) return false;
    r.code = std::string(f[0]);
    int marker = 10;
    if (f.size() >= 29 &&
        ReadInts(f, 1,
                 {&r.folder, &r.kind, &r.buyPrice, &r.sellPrice, &r.shares, &marker, &r.taxType,
                  &r.buySyohiZei, &r.buyJotoZei, &r.buyTorihikiZei}) &&
        ReadInts(f, 12,
                 {&r.buyFixedFlag, &r.buyFixedFee, &r.sellSyohiZei, &r.sellGainsRate,
                  &r.sellTorihikiZei}) &&
        ReadInts(f, 18,
                 {&r.sellFixedFlag, &r.sellFixedFee, &r.buyYear, &r.buyMonth, &r.buyDay,
                  &r.sellYear, &r.sellMonth, &r.sellDay, &r.takeProfit, &r.stopLoss})) {
        r.buyPlan = std::string(f[11]);
        r.sellPlan = std::string(f[17]);
        r.oldForm = false;
    } else {
        // An older line of 19 fields: no kind, dates, take-profit or stop-loss prices.
        r = FolioRecord();
        // The reset above, which removes values left by a failed read of the current layout,
        // cleared the code too.
        r.code = std::string(f[0]);
        if (!(f.size() >= 20 &&
              ReadInts(f, 1,
                       {&r.folder, &r.buyPrice, &r.sellPrice, &r.shares, &marker, &r.taxType,
                        &r.buySyohiZei, &r.sellGainsRate, &r.buyTorihikiZei}) &&
              ReadInts(f, 11,
                       {&r.buyFixedFlag, &r.buyFixedFee, &r.sellSyohiZei, &r.oldSellJotoZei,
                        &r.sellTorihikiZei}) &&
              ReadInts(f, 17, {&r.sellFixedFlag, &r.sellFixedFee}))) {
            return false;
        }
        r.buyPlan = std::string(f[10]);
        r.sellPlan = std::string(f[16]);
        r.oldForm = true;
        // The kind follows from which prices are set; a set price gets a nominal date.
        r.kind = 4;
        // Only a buy price gives kind 1, only a sell price 3, both 4. With neither set the second
        // test wins and the kind is 3.
        if (r.sellPrice == 0) {
            r.kind = 1;
        } else {
            r.sellYear = 2000, r.sellMonth = 1, r.sellDay = 1;
        }
        if (r.buyPrice == 0) {
            r.kind = 3;
        } else {
            r.buyYear = 2000, r.buyMonth = 1, r.buyDay = 1;
        }
    }
    // 10 means the prices are already in tenths. With another marker 1234 becomes 12340, and a
    // price too large for that refuses the whole line.
    if (marker != 10) {
        // Prices of this line are whole yen.
        if (!ToTenths(r.buyPrice) || !ToTenths(r.sellPrice) || !ToTenths(r.takeProfit) ||
            !ToTenths(r.stopLoss)) {
            return false;
        }
    }
    r.memo = MemoField(line);
    out = std::move(r);
    return true;
}

std::string FormatFolioLine(const FolioRecord& r) {
    std::string s;
    AppendText(s, r.code);
    // The marker is written as 10 because the record holds tenths; a line once read as whole yen
    // is not multiplied again.
    for (int v : {r.folder, r.kind, r.buyPrice, r.sellPrice, r.shares, 10, r.taxType, r.buySyohiZei,
                  r.buyJotoZei, r.buyTorihikiZei}) {
        AppendInt(s, v);
    }
    AppendText(s, r.buyPlan);
    for (int v :
         {r.buyFixedFlag, r.buyFixedFee, r.sellSyohiZei, r.sellGainsRate, r.sellTorihikiZei}) {
        AppendInt(s, v);
    }
    AppendText(s, r.sellPlan);
    for (int v : {r.sellFixedFlag, r.sellFixedFee, r.buyYear, r.buyMonth, r.buyDay, r.sellYear,
                  r.sellMonth, r.sellDay, r.takeProfit, r.stopLoss}) {
        AppendInt(s, v);
    }
    s += MemoText(r.memo);
    return s;
}

// ---- HLIST.DAT ----

bool ParseHistLine(std::string_view line, HistRecord& out) {
    auto f = SplitTabs(line);
    HistRecord r;
    // Unlike the other two files, this one also accepts a code of length 1.
    if (!IsCodeOfLength(f[0], 4) && !IsCodeOfLength(f[0], 1)) return false;
    r.code = std::string(f[0]);
    // The shares in field 7 move the memo to field 8, so this layout needs 9 fields and the older
    // one 8.
    if (f.size() >= 9 &&
        ReadInts(f, 1, {&r.folder, &r.year, &r.month, &r.day, &r.kind, &r.amount, &r.shares})) {
        r.oldForm = false;
    } else if (f.size() >= 8 &&
               ReadInts(f, 1, {&r.folder, &r.year, &r.month, &r.day, &r.kind, &r.amount})) {
        // An older line without shares.
        r.shares = 0;
        r.oldForm = true;
    } else {
        return false;
    }
    r.memo = MemoField(line);
    out = std::move(r);
    return true;
}

std::string FormatHistLine(const HistRecord& r) {
    std::string s;
    AppendText(s, r.code);
    for (int v : {r.folder, r.year, r.month, r.day, r.kind, r.amount, r.shares}) {
        AppendInt(s, v);
    }
    s += MemoText(r.memo);
    return s;
}

}  // namespace listfile

namespace listfile {

namespace {
std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name of the copy KeepErrorCopy makes, as the user is told it.
std::string ErrName(const std::string& path) {
    return FileName(plat::WithExtension(path, "ERR"));
}
}  // namespace

plat::SavedFileContent ReadSavedFile(const std::string& path, size_t maxLineBytes,
                                     const std::function<bool(std::string_view)>& lineOk) {
    plat::SavedFileContent saved =
        plat::ReadSavedTextFile(path, plat::FileEncoding::Cp932, maxLineBytes, lineOk);
    // After a restore, readFrom names the file the content really came from, which need not be
    // path.
    if (saved.restored) {
        MessageBoxOk("前回の保存が完了していなかったため、" + FileName(saved.readFrom) +
                     " から復元しました");
    }
    return saved;
}

bool LoadListFile(const std::string& path, const std::function<bool(std::string_view)>& check,
                  const std::function<bool(std::string_view)>& parse) {
    if (path.empty()) return false;
    plat::SavedFileContent saved = ReadSavedFile(path, kMaxLineBytes, check);
    const plat::TextFileContent& content = saved.content;
    if (!content.opened) return false;
    // Lines refused by the reader and by parse are added up: 2 malformed and 1 refused are
    // reported as 3.
    size_t skipped = content.malformed.size();
    for (const plat::TextLine& line : content.lines) {
        if (line.text.empty()) continue;  // a blank line holds no row and is not an error
        if (!parse(line.text)) ++skipped;
    }
    if (skipped > 0) {
        // Copied from the file actually read. The skipped lines became no rows, so this copy keeps
        // them for the user.
        bool kept = plat::KeepErrorCopy(path, saved.readFrom);
        std::string text = FileName(path) + " の読み込めない行 (" + std::to_string(skipped) +
                           " 行) を読み飛ばしました。\n";
        text += kept ? "読み込んだときのファイルを " + ErrName(path) + " に残しました。"
                     : ErrName(path) + " を作成できませんでした。";
        MessageBoxOk(text);
    }
    // Skipped lines do not make the load fail; false means an empty path or a file that could not
    // be opened.
    return true;
}

// The bytes are handed over, so the caller must not use them afterwards. An empty path counts as a
// failed write and gives the same message.
bool SaveListBytes(const std::string& path, std::string&& bytes) {
    std::string error;
    if (!path.empty() && plat::WriteFileSafelyMove(path, std::move(bytes), &error)) return true;
    MessageBoxOk("ファイルの書き込みに失敗しました");
    return false;
}

// Takes the folder out, closing the gap, then opens one at its new place. Moving 1 to 3 turns 1,
// 2, 3 into 3, 1, 2 and leaves 0 and 4 alone. Apply it once per stored number; a second pass would
// move it again.
int MovedFolderNumber(int f, int from, int to) {
    if (f == from) return to;
    if (f > from) --f;
    if (f >= to) ++f;
    return f;
}

}  // namespace listfile
