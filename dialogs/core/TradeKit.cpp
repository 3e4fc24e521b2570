/*
 * Keeps dialog values in maps keyed by control id, where an id never set reads as a default
 * instead of failing. Typed text passes through Trim and a digit or integer parser before it
 * becomes a count, a price or a date part, and the date readers build on FieldSigned. The stock
 * finder holds the result of its last search, and both its row texts and its row clicks go by
 * position in that one vector. CQuoDocTrade hands calls on to the document and looks up the folder
 * tree afresh on each folder query.
 */
#include "dialogs/core/TradeKit.h"

#include <limits>

#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"
#include "data/money/DocSec.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/core/FieldCheck.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "doc/TreeFolderOps.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"

// ---- CDialogFields ----

const std::string& CDialogFields::Text(int id) const {
    // The result is a reference, so an id without a text needs a string that outlives the call.
    static const std::string empty;
    const auto it = texts_.find(id);
    return it != texts_.end() ? it->second : empty;
}

void CDialogFields::SetText(int id, std::string text) {
    texts_[id] = std::move(text);
}

int CDialogFields::State(int id) const {
    const auto it = states_.find(id);
    return it != states_.end() ? it->second : 0;
}

void CDialogFields::SetState(int id, int state) {
    states_[id] = state;
}

bool CDialogFields::IsEnabled(int id) const {
    const auto it = enabled_.find(id);
    // A missing id counts as enabled, unlike State, where a missing id reads 0.
    return it == enabled_.end() || it->second;
}

void CDialogFields::Enable(int id, bool enabled) {
    enabled_[id] = enabled;
}

void CDialogFields::Enable(std::initializer_list<int> ids, bool enabled) {
    for (int id : ids) enabled_[id] = enabled;
}

const std::vector<std::string>& CDialogFields::Entries(int id) const {
    // Static for the same reason as in Text: the reference must stay valid after the return.
    static const std::vector<std::string> none;
    const auto it = entries_.find(id);
    return it != entries_.end() ? it->second : none;
}

void CDialogFields::SetEntries(int id, std::vector<std::string> entries) {
    entries_[id] = std::move(entries);
    // Counts up even when the new entries equal the old ones. The first call makes it 1, so a
    // window that remembers 0 from before sees a change.
    ++revisions_[id];
}

int CDialogFields::Revision(int id) const {
    const auto it = revisions_.find(id);
    return it != revisions_.end() ? it->second : 0;
}

namespace {

template <typename Map>
std::vector<int> KeysOf(const Map& map) {
    std::vector<int> ids;
    ids.reserve(map.size());
    // The map iterates by key, so the ids come out in ascending order.
    for (const auto& entry : map) ids.push_back(entry.first);
    return ids;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strips spaces and tabs only. The result views the caller's characters, so it must not outlive
// them.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<int> CDialogFields::TextIds() const {
    return KeysOf(texts_);
}
std::vector<int> CDialogFields::StateIds() const {
    return KeysOf(states_);
}
std::vector<int> CDialogFields::EnableIds() const {
    return KeysOf(enabled_);
}
std::vector<int> CDialogFields::EntryIds() const {
    return KeysOf(entries_);
}

// ---- Number fields ----

uint32_t FieldUnsigned(std::string_view text) {
    text = Trim(text);
    // Ten characters hold the largest 32-bit value, 4294967295, and keep the 64-bit sum below far
    // from overflow. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return 0;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    // Ten digits can still be too large: 4294967296 passes the length test and reads 0 here rather
    // than wrapping.
    return value <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(value) : 0;
}

std::optional<int> FieldInteger(std::string_view text) {
    const std::optional<long long> value = ParseInteger(Trim(text));
    // Checked while still long long, so that 2147483648 gives nothing instead of a wrapped
    // negative int.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

int FieldSigned(std::string_view text) {
    // A typed 0 and an unreadable text look alike here; callers that must tell them apart use
    // FieldInteger.
    return FieldInteger(text).value_or(0);
}

// ---- Texts ----

std::string NumberOrDash(int64_t value) {
    return value == 0 ? "---" : std::to_string(value);
}

std::string AmountText(int64_t value) {
    return value == 0 ? "---" : SignedThousandsText(value);
}

std::string TenthsText(int64_t value) {
    return NumberText(value, NumberForm{.decimals = 1, .grouped = false});
}

std::string HundredthsText(int64_t value) {
    return NumberText(value, NumberForm{.decimals = 2, .grouped = false});
}

std::string PriceFieldText(int price) {
    return price == 0 ? std::string() : std::to_string(static_cast<unsigned>(price));
}

// ---- Dates ----

int YearPart(int64_t year) {
    // The range is tested at 64 bits, before the cast narrows the value.
    return year >= 1900 && year <= 2099 ? static_cast<int>(year) : 0;
}

int MonthPart(int64_t month) {
    return month >= 1 && month <= 12 ? static_cast<int>(month) : 0;
}

int DayPart(int64_t day) {
    return day >= 1 && day <= 31 ? static_cast<int>(day) : 0;
}

DateParts ReadDateFields(std::string_view year, std::string_view month, std::string_view day) {
    // Each part is judged alone: "2024", "13", "5" gives {2024, 0, 5}, and the zero month makes
    // IsComplete false.
    return {YearPart(FieldSigned(year)), MonthPart(FieldSigned(month)), DayPart(FieldSigned(day))};
}

DateParts Today() {
    const plat::LocalTime now = plat::Clock().Now();
    return {now.year, now.month, now.day};
}

DateParts DaysFromToday(int days) {
    DateParts date = Today();
    plat::AddDays(date.year, date.month, date.day, days);
    return date;
}

// ---- Fee plans ----

std::vector<std::string> PlanNames(const CDocSec& plans) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(plans.Count()));
    // Position i here is the index PlanIndexOf returns, so a list filled from these names can be
    // selected with it.
    for (int i = 0; i < plans.Count(); ++i) names.push_back(plans.GetFees(i)->Name());
    return names;
}

int PlanIndexOf(const CDocSec& plans, const CFees* plan) {
    for (int i = 0; i < plans.Count(); ++i) {
        // Compares addresses, not names, so a copy of a plan is not found and falls back to 0.
        if (plans.GetFees(i) == plan) return i;
    }
    return 0;
}

// ---- Lists ----

int EntryIndexWithin(int index, size_t count) {
    // An empty list gives nothing to check against, so the index passes through unchanged. With
    // three entries, 2 stays 2, while 3 and -1 become 0.
    if (count == 0) return index;
    return index >= 0 && static_cast<size_t>(index) < count ? index : 0;
}

// ---- Comments ----

std::string CutComment(std::string_view text) {
    return plat::Cp932Cut(text, kCommentBytes);
}

// ---- CStockFinder ----

bool CStockFinder::OnCodeChange(std::string_view text) {
    // Returns before the clear, so the earlier results and their row numbers stay usable while the
    // text is too short.
    if (plat::Cp932Length(text) < kMinSearchBytes) return false;
    results_.clear();
    // A string_view need not end in a null character, which the c_str() call below needs.
    const std::string query(text);
    universe_.SearchStocks(query.c_str(), &results_, kRefresh);
    return true;
}

std::vector<std::string> CStockFinder::RowTexts() const {
    std::vector<std::string> rows;
    rows.reserve(results_.size());
    // Same order as results_, because CodeOfRow uses the row number as an index into it.
    for (const CStock* stock : results_) rows.push_back(stock->displayName);
    return rows;
}

std::optional<std::string> CStockFinder::CodeOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(results_.size())) return std::nullopt;
    const std::string& text = results_[static_cast<size_t>(row)]->displayName;
    // The code is the row text's first four characters.
    size_t end = 0;
    // Counts UTF-8 characters, not bytes: each step takes a lead byte, then its continuation bytes
    // (10xxxxxx). Four ASCII characters end at byte 4, while a three-byte character moves the end
    // by 3. A shorter text is returned whole.
    for (int chars = 0; chars < 4 && end < text.size(); ++chars) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

// ---- CQuoDocTrade ----

namespace {

CFolderTree* TreeModel(CQuoDoc& doc) {
    // The cast gives null both for a missing tree view and for one without the folder interface,
    // so callers test once.
    auto* ops = dynamic_cast<ITreeFolderOps*>(doc.TreeView());
    return ops != nullptr ? &ops->FolderModel() : nullptr;
}

}  // namespace

CDocCom& CQuoDocTrade::Universe() {
    return doc_.Universe();
}

CDocSec& CQuoDocTrade::FeePlans() {
    return doc_.FeePlans();
}

CRegData& CQuoDocTrade::Settings() {
    return doc_.Settings();
}

std::vector<std::string> CQuoDocTrade::FolderNames(int kind) const {
    std::vector<std::string> names;
    // An empty list also results when there is no tree model or it has no folders of the kind.
    if (!IsUserFolderKind(kind)) return names;
    const CFolderTree* tree = TreeModel(doc_);
    const FolderList* folders = tree != nullptr ? tree->GetFolderList(kind) : nullptr;
    if (folders == nullptr) return names;
    for (const auto& folder : *folders) names.push_back(folder->name);
    return names;
}

int CQuoDocTrade::CurrentFolder(int kind) const {
    const CFolderTree* tree = TreeModel(doc_);
    const CTreeFolder* folder = tree != nullptr ? tree->Remembered(kind) : nullptr;
    // Folder 0, the root, stands in when there is no tree model or nothing is remembered.
    return folder != nullptr ? folder->number : 0;
}

CQuote* CQuoDocTrade::CurrentRow() const {
    return doc_.ListView() != nullptr ? doc_.ListView()->GetCurrentItem() : nullptr;
}

void CQuoDocTrade::AddFolioEntry(int folder, const std::string& code, const CQuote& position) {
    doc_.AddFolioEntry(folder, code.c_str(), position);
}

void CQuoDocTrade::AddHistoryEntry(int folder, const std::string& code, const DateParts& date,
                                   int kind, int amount, int shares, const std::string& memo) {
    doc_.AddHistoryEntry(folder, code.c_str(), date.year, date.month, date.day, kind, amount,
                         shares, memo.c_str());
}

void CQuoDocTrade::AddWatchEntry(int folder, const std::string& code, int lower, int upper,
                                 const std::string& memo) {
    doc_.AddWatchEntry(folder, code.c_str(), lower, upper, memo.c_str());
}
