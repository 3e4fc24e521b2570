/*
 * Builds the folder lists from fixed captions, the universe's sectors and the three folder files,
 * then keeps them, the selection and the documents' row numbers in step as the user edits.
 * AddFolder and DetachFolder keep a folder's number equal to its index, and FindFolder relies on
 * that both to look a folder up and to prove that a pointer belongs to the tree. A user edit
 * changes the list first, then the documents' rows, marks the folder file dirty, and brings the
 * asset folders back in line with the portfolio. BuildTree must run before folders can be found,
 * selected or edited.
 */
#include "doc/FolderTree.h"

#include <algorithm>
#include <iterator>

#include "data/common/DataChanges.h"
#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/lists/DocSelect.h"
#include "data/stock/Stock.h"
#include "data/universe/FolderNumbers.h"
#include "doc/FolderFiles.h"
#include "platform/Cp932.h"

namespace {

// The item images follow from the base: kind 8 has base 10, so its items show image 20, or 21 when
// selected.
struct RootEntry {
    const char* caption;
    int imageBase;
};

// By kind.
constexpr RootEntry kRoots[FolderKind::kCount] = {
    {"注目銘柄", 0}, {"通知銘柄", 1},       {"マーケット", 2}, {"ランキング", 3},  {"銘柄メモ", 4},
    {"資産状況", 5}, {"ポートフォリオ", 6}, {"口座管理", 7},   {"ふせん銘柄", 10}, {"検索結果", 11},
};

// Caption entries 12 to 30 of the alert lists, folders 1 to 19.
constexpr const char* kAlertFolders[] = {
    "ストップ高",   "ストップ安",   "大陽線",       "大陰線",       "長い下髭",
    "長い上髭",     "高値(率)",     "安値(率)",     "変動幅",       "出来高異常Ａ",
    "出来高異常Ｂ", "出来高異常Ｃ", "出来高異常Ｄ", "出来高異常Ｅ", "基準株価",
    "上値目標",     "下値目標",     "コメント",     "特別気配",
};

// Position g becomes market folder g + 1, and BuildTree hangs the sectors of universe group g
// under it, so the order must match the universe's groups.
constexpr const char* kMarketGroups[MarketFolder::kGroupCount] = {
    "国内指標", "海外指標",  "全市場", "プライム", "スタンダード", "グロース",
    "地方市場", "ETF・REIT", "外国部", "ＮＹＳＥ", "ナスダック",   "上場廃止",
};

constexpr const char* kRankingScopes[RankingFolder::kScopes] = {
    "ランキング[全市場]", "ランキング[Ｐ]", "ランキング[Ｓ]", "ランキング[Ｇ]"};

// Each scope gets the whole list, so the order fixes the folder numbers: entry 3 of scope 2 is
// folder 5 + 13 x 2 + 3 = 34.
constexpr const char* kRankings[RankingFolder::kKinds] = {
    "上昇率",   "下落率", "変動幅", "上昇率(当日比)", "下落率(当日比)", "出来高",   "回転率",
    "売買代金", "値嵩株", "低位株", "時価総額上位",   "時価総額下位",   "高利回り",
};

constexpr const char* kMemoPeriods[] = {"今月のメモ", "先月のメモ", "今年のメモ", "去年のメモ",
                                        "２年以上前のメモ"};

constexpr const char* kFusenFolders[] = {"ふせん赤", "ふせん緑", "ふせん青"};

bool ValidKind(int kind) {
    return kind >= 0 && kind < FolderKind::kCount;
}

// An empty folder gives an empty path; joining would give "/STREE.DAT", a file in the root
// directory.
std::string FilePath(const std::string& folder, const char* name) {
    return folder.empty() ? std::string() : folder + "/" + name;
}

}  // namespace

CFolderTree::CFolderTree(const CDocCom* universe, FolderDocuments docs)
    : universe_(universe), docs_(docs) {
    if (docs_.history) {
        // The history keeps a callback that holds this tree's address. It looks the name up at
        // each call, so renamed and renumbered accounts are seen without registering again; an
        // unknown number leaves the name untouched and returns false.
        docs_.history->SetAccountNames([this](int folder, std::string& name) {
            const std::string* found = GetFolderName(folder);
            if (!found) return false;
            name = *found;
            return true;
        });
    }
}

// The callback must go before the tree does, or the history would call into a destroyed object.
CFolderTree::~CFolderTree() {
    if (docs_.history) docs_.history->SetAccountNames({});
}

// ---- Building and the folder files ----

CTreeFolder* CFolderTree::AddFolder(int kind, int imageBase, CTreeFolder* parent,
                                    std::string name) {
    if (!ValidKind(kind)) return nullptr;
    FolderList& list = lists_[kind];
    auto folder = std::make_unique<CTreeFolder>();
    folder->kind = kind;
    folder->imageBase = imageBase;
    // The size before the append is the new folder's index: with the root and two folders in the
    // list, the next one gets 3. Folders already there keep their numbers.
    folder->number = static_cast<int>(list.size());
    // Only the length is limited here. White space is not removed, so user names must already have
    // passed through FolderNameOf.
    folder->name = plat::Cp932Cut(name, kFolderNameBytes);
    folder->parent = parent;
    list.push_back(std::move(folder));
    CTreeFolder* added = list.back().get();
    // Silent until built_ is set, so the window gets no notice for each folder during BuildTree.
    if (observer_ && built_) observer_->OnFolderAdded(*added);
    return added;
}

// The lists own the folders, so the plain pointers to them are dropped as well. currentKind_
// stays: after a rebuild, navigation goes on from the root of the same kind.
void CFolderTree::Clear() {
    for (FolderList& list : lists_) list.clear();
    remembered_.fill(nullptr);
    shown_ = nullptr;
}

void CFolderTree::BuildTree(const std::string& folder, bool reload) {
    // Nothing is reported while the tree is built: the window rebuilds every item after.
    if (observer_ && built_) observer_->OnTreeCleared();
    // Cleared only after OnTreeCleared, whose receiver may still look at the old folders, and
    // before the first AddFolder, which would otherwise report to the window.
    built_ = false;
    Clear();
    // The roots come first, because the first folder added to a kind's list gets number 0 and the
    // later calls need it as their parent.
    for (int kind : kRootDisplayOrder) {
        AddFolder(kind, kRoots[kind].imageBase, nullptr, kRoots[kind].caption);
    }
    for (const char* name : kMarketGroups) {
        AddFolder(FolderKind::kMarket, 2, Root(FolderKind::kMarket), name);
    }
    for (const char* name : kRankingScopes) {
        AddFolder(FolderKind::kRanking, 3, Root(FolderKind::kRanking), name);
    }
    const auto readUserFolders = [&](TreeFile file) {
        return ReadFolderFile(FilePath(folder, kFileNames[file])).names;
    };
    for (std::string& name : readUserFolders(kWatchFile)) {
        AddFolder(FolderKind::kWatch, 0, Root(FolderKind::kWatch), std::move(name));
    }
    for (const char* name : kFusenFolders) {
        AddFolder(FolderKind::kFusen, 10, Root(FolderKind::kFusen), name);
    }
    for (std::string& name : readUserFolders(kFolioFile)) {
        // The asset folder takes a copy and the portfolio folder then takes the string itself; the
        // other way round the asset folder would get a moved-from name. Adding both from one word
        // gives the pair the same number.
        AddFolder(FolderKind::kAssets, 5, Root(FolderKind::kAssets), name);
        AddFolder(FolderKind::kFolio, 6, Root(FolderKind::kFolio), std::move(name));
    }
    for (std::string& name : readUserFolders(kAccountFile)) {
        AddFolder(FolderKind::kAccounts, 7, Root(FolderKind::kAccounts), std::move(name));
    }
    if (universe_) {
        for (int g = 0; g < MarketFolder::kGroupCount; ++g) {
            // Index 0 is the root, so group g is at 1 + g. The pointer stays good while sectors
            // are appended to this same list, since growing the vector moves the owners and not
            // the folders.
            CTreeFolder* group = lists_[FolderKind::kMarket][1 + g].get();
            // Numbers run on from group to group: if group 0 has two sectors they are folders 13
            // and 14, and group 1 starts at 15. ShowStock computes a sector's folder number, so
            // this order must hold.
            for (const auto& sector : universe_->Groups(g)) {
                AddFolder(FolderKind::kMarket, 2, group, sector->name);
            }
        }
    }
    for (int scope = 0; scope < RankingFolder::kScopes; ++scope) {
        CTreeFolder* parent = lists_[FolderKind::kRanking][1 + scope].get();
        for (const char* name : kRankings) AddFolder(FolderKind::kRanking, 3, parent, name);
    }
    for (const char* name : kAlertFolders) {
        AddFolder(FolderKind::kSignal, 1, Root(FolderKind::kSignal), name);
    }
    for (const char* name : kMemoPeriods) {
        AddFolder(FolderKind::kMemo, 4, Root(FolderKind::kMemo), name);
    }
    for (int kind = 0; kind < FolderKind::kCount; ++kind) remembered_[kind] = Root(kind);
    // Set before OnTreeRebuilt, so that the window finds a finished tree and later additions are
    // reported.
    built_ = true;
    if (reload) {
        dirty_.fill(true);
        NoteDataChange();
    }
    if (observer_) observer_->OnTreeRebuilt();
}

bool CFolderTree::SaveTree(const std::string& folder, bool force) {
    // Before the first build the lists are empty, and writing them would replace the user's files
    // with empty ones.
    if (!force && !built_) return true;
    bool ok = true;
    for (int file = 0; file < kTreeFiles; ++file) {
        if (!force && !dirty_[file]) continue;
        std::vector<std::string> names;
        const FolderList& list = lists_[kFileKinds[file]];
        for (size_t n = 1; n < list.size(); ++n) names.push_back(list[n]->name);
        // The write stands left of && on purpose: with ok first, one failed file would keep the
        // later ones from being written.
        ok = WriteFolderFile(FilePath(folder, kFileNames[file]), names) && ok;
    }
    return ok;
}

// A kind without a folder file sets no flag; asset folders, for instance, are saved only through
// the portfolio's names.
void CFolderTree::MarkDirty(int kind) {
    for (int file = 0; file < kTreeFiles; ++file) {
        if (kFileKinds[file] == kind) dirty_[file] = true;
    }
    NoteDataChange();
}

// ---- Folders ----

const FolderList* CFolderTree::GetFolderList(int kind) const {
    return ValidKind(kind) ? &lists_[kind] : nullptr;
}

CTreeFolder* CFolderTree::Root(int kind) const {
    return FindFolder(kind, 0);
}

// Callers also use this as a membership test: a folder belongs to the tree only if looking up its
// kind and number gives the same pointer. A detached folder fails even when another folder has
// taken its number. The pointer tested must still refer to a live object.
CTreeFolder* CFolderTree::FindFolder(int kind, int number) const {
    if (!ValidKind(kind) || number < 0) return nullptr;
    const FolderList& list = lists_[kind];
    return static_cast<size_t>(number) < list.size() ? list[number].get() : nullptr;
}

int CFolderTree::FolderCount(int kind) const {
    return ValidKind(kind) ? static_cast<int>(lists_[kind].size()) : 0;
}

// Number 0 gives the root's caption, not null. The pointer is into the folder, so it lasts no
// longer than the folder does.
const std::string* CFolderTree::GetFolderName(int number) const {
    const CTreeFolder* folder = FindFolder(FolderKind::kAccounts, number);
    return folder ? &folder->name : nullptr;
}

// ---- Selection ----

CTreeFolder* CFolderTree::Remembered(int kind) const {
    return ValidKind(kind) ? remembered_[kind] : nullptr;
}

CFolderTree::Selection CFolderTree::OnFolderSelected(CTreeFolder* folder) {
    // A removed folder that the window still holds during OnFolderRemoved is turned away here.
    // Leaving early for the shown folder loses nothing, as it was made the remembered one when it
    // was shown.
    if (!folder || FindFolder(folder->kind, folder->number) != folder || folder == shown_) {
        return {};
    }
    // Compared before currentKind_ is overwritten. The first selection counts as a change, since
    // the kind starts at -1.
    Selection selection{true, folder->kind != currentKind_};
    currentKind_ = folder->kind;
    remembered_[folder->kind] = folder;
    shown_ = folder;
    return selection;
}

// ---- Navigation ----

CTreeFolder* CFolderTree::SelectNextFolder() const {
    // Before any selection the kind is -1 and Remembered gives null. The step goes by number, not
    // by parent, so it passes from the last market group straight to the first sector folder.
    const CTreeFolder* at = findShown_ ? nullptr : Remembered(currentKind_);
    return at ? FindFolder(at->kind, at->number + 1) : nullptr;
}

CTreeFolder* CFolderTree::SelectPrevFolder() const {
    const CTreeFolder* at = findShown_ ? nullptr : Remembered(currentKind_);
    // From the root this asks for number -1, which FindFolder answers with null.
    return at ? FindFolder(at->kind, at->number - 1) : nullptr;
}

CTreeFolder* CFolderTree::SelectNextKind() const {
    if (findShown_) return nullptr;
    const auto at = std::find(kRootDisplayOrder.begin(), kRootDisplayOrder.end(), currentKind_);
    // A kind that is not found, such as -1 before any selection, must be caught first, because
    // std::next of the end iterator is undefined. Steps follow the display order: kind 0 leads to
    // 8, and 9 to 1.
    if (at == kRootDisplayOrder.end() || std::next(at) == kRootDisplayOrder.end()) return nullptr;
    return Remembered(*std::next(at));
}

CTreeFolder* CFolderTree::SelectPrevKind() const {
    if (findShown_) return nullptr;
    const auto at = std::find(kRootDisplayOrder.begin(), kRootDisplayOrder.end(), currentKind_);
    if (at == kRootDisplayOrder.end() || at == kRootDisplayOrder.begin()) return nullptr;
    return Remembered(*std::prev(at));
}

bool CFolderTree::IsFirstFolder() const {
    const CTreeFolder* at = findShown_ ? nullptr : Remembered(currentKind_);
    return at && at->number == 0;
}

bool CFolderTree::IsLastFolder() const {
    const CTreeFolder* at = findShown_ ? nullptr : Remembered(currentKind_);
    return at && at->number == FolderCount(at->kind) - 1;
}

void CFolderTree::ShowStock(CStock* stock, const std::function<void(CTreeFolder*)>& select,
                            const std::function<bool(CStock*)>& selectRow) {
    if (!stock) return;
    // Its watch-list folder, unless a market folder is shown. A folder number the tree does
    // not hold (a file edited by hand) falls through to the next choices.
    if (currentKind_ != FolderKind::kMarket && stock->HasFlag(StockFlag::kWatch)) {
        if (CTreeFolder* folder = FindFolder(FolderKind::kWatch, stock->watchFolder)) {
            select(folder);
            selectRow(stock);
            return;
        }
    }
    // Here the row decides: if the stock is not listed, the search goes on although the tree has
    // already moved to this folder. The watch-list step above stops whether or not the row was
    // found.
    if (CTreeFolder* folder = Remembered(currentKind_)) {
        select(folder);
        if (selectRow(stock)) return;
    }
    int number;
    // The two sector values are tested before the market, so such a stock goes to its index folder
    // even when its market is 16 or more.
    if (stock->sector == 38) {
        number = MarketFolder::kDomesticIndices;
    } else if (stock->sector == 39) {
        number = MarketFolder::kWorldIndices;
    } else if (stock->market >= 16) {
        number = MarketFolder::kDelisted;
    } else {
        number = MarketFolder::kFirstSectorFolder + stock->sector;
    }
    // Null when the tree holds no such folder, as when it was built without a universe; nothing is
    // selected by this step then.
    if (CTreeFolder* folder = FindFolder(FolderKind::kMarket, number)) {
        select(folder);
        selectRow(stock);
    }
}

// ---- User folders ----

void CFolderTree::Forget(CTreeFolder* folder) {
    // The kind falls back to its root, but the shown folder becomes none, so that whichever folder
    // is selected next counts as new and is shown.
    if (remembered_[folder->kind] == folder) remembered_[folder->kind] = Root(folder->kind);
    if (shown_ == folder) shown_ = nullptr;
}

// Needs a folder of this tree that is not a root. Taking 2 out of 0 to 4 turns 3 and 4 into 2 and
// 3, while the detached folder keeps number 2. The caller owns the result and must keep it alive
// until the window has been told.
std::unique_ptr<CTreeFolder> CFolderTree::DetachFolder(CTreeFolder* folder) {
    FolderList& list = lists_[folder->kind];
    const int n = folder->number;
    std::unique_ptr<CTreeFolder> going = std::move(list[n]);
    list.erase(list.begin() + n);
    for (size_t k = n; k < list.size(); ++k) list[k]->number = static_cast<int>(k);
    Forget(folder);
    return going;
}

void CFolderTree::RemoveFolder(CTreeFolder* folder) {
    // Out of the list and the others renumbered before the window hears of it: deleting the
    // item may select another one, which must be shown with its new number.
    std::unique_ptr<CTreeFolder> going = DetachFolder(folder);
    if (observer_) observer_->OnFolderRemoved(*going);
}

CTreeFolder* CFolderTree::CreateFolder(CTreeFolder* parent) {
    if (!parent || !IsUserFolderKind(parent->kind) ||
        FindFolder(parent->kind, parent->number) != parent) {
        return nullptr;
    }
    // User folders are always children of the root.
    const int kind = parent->kind;
    // The parent passed in only chooses the kind. Appending last renumbers no folder, so the
    // documents' rows need no change.
    CTreeFolder* folder = AddFolder(kind, kRoots[kind].imageBase, Root(kind), kNewFolderName);
    MarkDirty(kind);
    if (kind == FolderKind::kFolio) RefreshAssetFolders();
    return folder;
}

bool CFolderTree::RenameFolder(CTreeFolder* folder, std::string_view text) {
    if (!IsUserFolder(folder) || FindFolder(folder->kind, folder->number) != folder) return false;
    std::string name = FolderNameOf(text);
    if (name.empty()) return false;
    // The same name sends no notice to the window; the steps below run either way.
    if (name != folder->name) {
        folder->name = std::move(name);
        if (observer_) observer_->OnFolderRenamed(*folder);
    }
    MarkDirty(folder->kind);
    if (folder->kind == FolderKind::kFolio) RefreshAssetFolders();
    // The history rows show their account's name.
    if (folder->kind == FolderKind::kAccounts && docs_.history) docs_.history->Recalc();
    return true;
}

bool CFolderTree::DeleteFolder(CTreeFolder* folder) {
    if (!IsUserFolder(folder) || FindFolder(folder->kind, folder->number) != folder) return false;
    const int kind = folder->kind;
    const int n = folder->number;
    // The tree is renumbered first, since the history names its rows' accounts from it as it
    // recomputes; then the document of the folder's kind drops the folder's rows and moves
    // the later folders' rows down; only then may the window select another folder.
    std::unique_ptr<CTreeFolder> going = DetachFolder(folder);
    if (kind == FolderKind::kWatch && docs_.watch) docs_.watch->DeleteFolder(n);
    if (kind == FolderKind::kFolio && docs_.folio) docs_.folio->DeleteFolder(n);
    if (kind == FolderKind::kAccounts && docs_.history) docs_.history->DeleteFolder(n);
    MarkDirty(kind);
    if (observer_) observer_->OnFolderRemoved(*going);
    // Freed only now, after the window has used it to find its item. The caller's pointer is
    // invalid from here on.
    going.reset();
    if (kind == FolderKind::kFolio) RefreshAssetFolders();
    return true;
}

bool CFolderTree::MoveFolder(CTreeFolder* dragged, CTreeFolder* target) {
    if (!dragged || !target || !IsUserFolderKind(dragged->kind) || target->kind != dragged->kind ||
        FindFolder(dragged->kind, dragged->number) != dragged ||
        FindFolder(target->kind, target->number) != target) {
        return false;
    }
    const int kind = dragged->kind;
    const int d = dragged->number;
    // The target's number is read before the list changes, as the computation of the new place
    // needs both old numbers.
    const int t = target->number;
    // Onto itself, onto the folder just before it, or a root: it stays where it is.
    if (dragged->IsRoot() || dragged == target || d == t + 1) return true;
    FolderList& list = lists_[kind];
    // This is the index after the dragged folder has been taken out. Moving 4 onto 1 leaves the
    // target at 1, so the place is 2; moving 1 onto 4 shifts the target down to 3, so 4 is right
    // behind it.
    const int to = std::min(t < d ? t + 1 : t, static_cast<int>(list.size()) - 1);
    std::unique_ptr<CTreeFolder> moving = std::move(list[d]);
    list.erase(list.begin() + d);
    list.insert(list.begin() + to, std::move(moving));
    for (size_t k = 0; k < list.size(); ++k) list[k]->number = static_cast<int>(k);
    // The rows follow their folders (listfile::MovedFolderNumber, the same renumbering).
    if (kind == FolderKind::kWatch && docs_.watch) docs_.watch->MoveFolder(d, to);
    if (kind == FolderKind::kFolio && docs_.folio) docs_.folio->MoveFolder(d, to);
    if (kind == FolderKind::kAccounts && docs_.history) docs_.history->MoveFolder(d, to);
    MarkDirty(kind);
    // The place is at least 1, so there is always a folder before it, the root when it is 1. The
    // moved folder keeps its address, so a selection on it holds and only its number differs.
    if (observer_) observer_->OnFolderMoved(*dragged, *list[to - 1]);
    if (kind == FolderKind::kFolio) RefreshAssetFolders();
    return true;
}

// Works by number, not by identity: when portfolio folder 2 of 4 is deleted, asset folders 2 and 3
// take the names of the old 3 and 4, and asset folder 4 is removed. A selected asset folder 2
// therefore stays selected under its new name.
void CFolderTree::RefreshAssetFolders() {
    FolderList& assets = lists_[FolderKind::kAssets];
    const FolderList& folio = lists_[FolderKind::kFolio];
    if (assets.empty() || folio.empty()) return;  // not built
    // Folders that stay keep their items (and the selection on them); names follow.
    for (size_t n = 1; n < folio.size(); ++n) {
        if (n < assets.size()) {
            if (assets[n]->name != folio[n]->name) {
                assets[n]->name = folio[n]->name;
                if (observer_) observer_->OnFolderRenamed(*assets[n]);
            }
        } else {
            // Reached only when n equals the asset list's size, so the added folder gets exactly
            // number n.
            AddFolder(FolderKind::kAssets, kRoots[FolderKind::kAssets].imageBase,
                      Root(FolderKind::kAssets), folio[n]->name);
        }
    }
    while (assets.size() > folio.size()) RemoveFolder(assets.back().get());
}
