// What the trading dialogs share: their fields by control id, number fields read as the dialog
// framework read them, the texts of amounts, prices, percents and dates, the fee-plan list,
// comments cut to the record's buffer, and the stock finder (code edit 1001 and its result
// list 1079).
//
// Contract: a dialog model keeps every control's text, state (check 0/1, list selection -1
// none) and enable state in one CDialogFields keyed by control id; the window copies them to
// its controls after each handler and back before it. Texts are UTF-8. Reading a field never
// fails: a text that is not a number of the field's kind reads 0 (the framework's
// "no translation"), or nothing where a field distinguishes "no integer".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDocCom;
class CDocSec;
class CFees;
class CQuoDoc;
class CQuote;
class CRegData;
class CStock;

// ---- Fields by control id ----
class CDialogFields {
public:
    const std::string& Text(int id) const;
    void SetText(int id, std::string text);
    // Check boxes 0/1, lists the selected entry (-1 none); 0 for an id never set.
    int State(int id) const;
    void SetState(int id, int state);
    // Every control is enabled until disabled.
    bool IsEnabled(int id) const;
    void Enable(int id, bool enabled);
    void Enable(std::initializer_list<int> ids, bool enabled);
    // The entries of a list control; Revision changes with every SetEntries, so that a window
    // refills its list only when they changed.
    const std::vector<std::string>& Entries(int id) const;
    void SetEntries(int id, std::vector<std::string> entries);
    int Revision(int id) const;

    // Ids with a text, a state, an enable state or entries: what a window copies.
    std::vector<int> TextIds() const;
    std::vector<int> StateIds() const;
    std::vector<int> EnableIds() const;
    std::vector<int> EntryIds() const;

private:
    std::map<int, std::string> texts_;
    std::map<int, int> states_;
    std::map<int, bool> enabled_;
    std::map<int, std::vector<std::string>> entries_;
    std::map<int, int> revisions_;
};

// ---- Number fields ----
// The bounds of the fields' checks (dialogs/core/FieldCheck.h): counts and prices that a record
// holds as int, and signed amounts.
constexpr long long kFieldMax = 2147483647;
constexpr long long kFieldMin = -kFieldMax - 1;
// The whole text as an unsigned 32-bit number (blanks around it allowed): 0 for "---", an
// empty text, a sign, other characters or a value past 32 bits.
uint32_t FieldUnsigned(std::string_view text);
// The same with an optional sign, within int.
int FieldSigned(std::string_view text);
// A signed int where a field tells "no integer" apart (an override left empty): nothing for
// anything but an integer within int.
std::optional<int> FieldInteger(std::string_view text);

// ---- Texts ----
// "%d", "---" for 0.
std::string NumberOrDash(int64_t value);
// "-1,012,650", "1,086,360"; "---" for 0.
std::string AmountText(int64_t value);
// Tenths and hundredths as "%d.%.1d" and "%d.%.2d" without separators, the sign kept between
// -1 and 0: -5 "-0.5", -50 "-0.50".
std::string TenthsText(int64_t value);
std::string HundredthsText(int64_t value);
// A price in tenths of a yen as a field shows it: "%u" of the tenths, "" for 0.
std::string PriceFieldText(int price);

// ---- Dates ----
// A date part within its range (year 1900-2099, month 1-12, day 1-31), else 0.
int YearPart(int64_t year);
int MonthPart(int64_t month);
int DayPart(int64_t day);
struct DateParts {
    int year = 0, month = 0, day = 0;
    // All three parts set: a date the records can hold.
    bool IsComplete() const { return year != 0 && month != 0 && day != 0; }
};
// The three fields' texts read as date parts (each 0 when out of its range).
DateParts ReadDateFields(std::string_view year, std::string_view month, std::string_view day);
// Today by the clock interface, and the day `days` after it (days of 24 hours).
DateParts Today();
DateParts DaysFromToday(int days);

// ---- Fee plans ----
// Plan names in the plan set's order (the built-in plan first).
std::vector<std::string> PlanNames(const CDocSec& plans);
// The list index of a plan (0, the built-in plan, for an unknown or null plan).
int PlanIndexOf(const CDocSec& plans, const CFees* plan);

// ---- Lists ----
// A stored list index (an account or folder remembered by number), or 0, the root, when it
// names no entry of a non-empty list (the folder was deleted since).
int EntryIndexWithin(int index, size_t count);

// ---- Comments ----
constexpr size_t kCommentBytes = 127;  // CP932 bytes of a row's memo buffer
// The text cut on a character to kCommentBytes CP932 bytes.
std::string CutComment(std::string_view text);

// ---- The stock finder: code edit 1001 and its result list 1079 ----
class CStockFinder {
public:
    static constexpr int kCodeEdit = 1001;
    static constexpr int kResultList = 1079;
    static constexpr size_t kMinSearchBytes = 2;  // CP932 bytes of text before a search runs

    explicit CStockFinder(CDocCom& universe) : universe_(universe) {}

    // The code edit changed: from kMinSearchBytes on, the stocks found by the universe's search
    // (code prefix, pattern or name); below that the list stays as it is. The caller holds the
    // record lock shared (the search reads the records). True when a search ran.
    bool OnCodeChange(std::string_view text);
    const std::vector<CStock*>& Results() const { return results_; }
    // The result list's rows: each stock's "code name" text.
    std::vector<std::string> RowTexts() const;
    // A click on a row: the row's first 4 characters (the code) for the code edit; nothing for
    // a miss (negative or past the last row).
    std::optional<std::string> CodeOfRow(int row) const;
    void Clear() { results_.clear(); }

private:
    CDocCom& universe_;
    std::vector<CStock*> results_;
};

// ---- The document, as the trading dialogs use it ----
class ITradeDoc {
public:
    virtual ~ITradeDoc() = default;
    virtual CDocCom& Universe() = 0;
    virtual CDocSec& FeePlans() = 0;
    virtual CRegData& Settings() = 0;
    // The folder names of a user kind (0 watch list, 6 portfolio, 7 accounts) in tree order,
    // the root first; empty for another kind.
    virtual std::vector<std::string> FolderNames(int kind) const = 0;
    // The tree's current folder of the kind (its root when the kind has none remembered).
    virtual int CurrentFolder(int kind) const = 0;
    // The stock list's current row; null when none.
    virtual CQuote* CurrentRow() const = 0;
    // The document's adds (doc/QuoDoc.h): each adds the row and shows it.
    virtual void AddFolioEntry(int folder, const std::string& code, const CQuote& position) = 0;
    virtual void AddHistoryEntry(int folder, const std::string& code, const DateParts& date,
                                 int kind, int amount, int shares, const std::string& memo) = 0;
    virtual void AddWatchEntry(int folder, const std::string& code, int lower, int upper,
                               const std::string& memo) = 0;
};

// ITradeDoc on the running document; the folder names come from the tree's model when the
// registered tree offers it (ITreeFolderOps), else only the roots are known.
class CQuoDocTrade : public ITradeDoc {
public:
    explicit CQuoDocTrade(CQuoDoc& doc) : doc_(doc) {}
    CDocCom& Universe() override;
    CDocSec& FeePlans() override;
    CRegData& Settings() override;
    std::vector<std::string> FolderNames(int kind) const override;
    int CurrentFolder(int kind) const override;
    CQuote* CurrentRow() const override;
    void AddFolioEntry(int folder, const std::string& code, const CQuote& position) override;
    void AddHistoryEntry(int folder, const std::string& code, const DateParts& date, int kind,
                         int amount, int shares, const std::string& memo) override;
    void AddWatchEntry(int folder, const std::string& code, int lower, int upper,
                       const std::string& memo) override;
    CQuoDoc& Document() { return doc_; }

private:
    CQuoDoc& doc_;
};
