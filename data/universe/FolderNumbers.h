// The numbers of the fixed folders of the market and ranking kinds of the folder tree, as the
// tree gives them and the universe's queries read them. A folder's number is its position in
// its kind's folder list; 0 is the kind's root.
//
// Market kind: 1 to 12 are the market groups, each showing the universe's group list of its
// number less one; from 13 on come the sector folders of the four group lists that hold the
// 38 sectors (全市場, プライム, スタンダード, グロース): 13-50, 51-88, 89-126 and 127-164.
// Ranking kind: 1 to 4 are the four scopes; 5 + 13 x scope + kind (5 to 56) is ranking kind 0
// to 12 of a scope.
#pragma once

#include <optional>

namespace MarketFolder {

// The market groups.
constexpr int kDomesticIndices = 1;  // 国内指標
constexpr int kWorldIndices = 2;     // 海外指標
constexpr int kAllMarkets = 3;       // 全市場
constexpr int kPrime = 4;            // プライム
constexpr int kStandard = 5;         // スタンダード
constexpr int kGrowth = 6;           // グロース
constexpr int kRegional = 7;         // 地方市場
constexpr int kEtfReit = 8;          // ETF・REIT
constexpr int kForeignSection = 9;   // 外国部
constexpr int kNyse = 10;            // ＮＹＳＥ
constexpr int kNasdaq = 11;          // ナスダック
constexpr int kDelisted = 12;        // 上場廃止
constexpr int kGroupCount = 12;

// The group lists with sector folders: 全市場 (2) to グロース (5), 38 sectors each.
constexpr int kFirstSectorList = 2;
constexpr int kSectorLists = 4;
constexpr int kSectorsPerList = 38;
constexpr int kFirstSectorFolder = kGroupCount + 1;
constexpr int kLastSectorFolder = kFirstSectorFolder + kSectorLists * kSectorsPerList - 1;

constexpr bool IsGroupFolder(int folder) {
    return folder >= 1 && folder <= kGroupCount;
}

// The universe's group list a market group shows.
constexpr int GroupListOf(int groupFolder) {
    return groupFolder - 1;
}

// The folder of sector 0 to 37 under the group list 2 to 5.
constexpr int SectorFolder(int groupList, int sector) {
    return kFirstSectorFolder + (groupList - kFirstSectorList) * kSectorsPerList + sector;
}

struct SectorFolderId {
    int groupList;  // 2 to 5
    int sector;     // 0 to 37
};

// The group list and sector of a sector folder; nothing for any other number.
constexpr std::optional<SectorFolderId> DecodeSectorFolder(int folder) {
    if (folder < kFirstSectorFolder || folder > kLastSectorFolder) return std::nullopt;
    const int n = folder - kFirstSectorFolder;
    return SectorFolderId{kFirstSectorList + n / kSectorsPerList, n % kSectorsPerList};
}

}  // namespace MarketFolder

namespace RankingFolder {

constexpr int kScopes = 4;  // 全市場, Ｐ, Ｓ, Ｇ
constexpr int kKinds = 13;  // 上昇率 to 高利回り
constexpr int kFirst = kScopes + 1;
constexpr int kLast = kFirst + kScopes * kKinds - 1;

// The folder of ranking kind 0 to 12 in scope 0 to 3.
constexpr int Number(int scope, int kind) {
    return kFirst + kKinds * scope + kind;
}

struct Id {
    int scope;  // 0 to 3
    int kind;   // 0 to 12
};

// The scope and kind of a ranking folder; nothing for a scope folder, the root or any other
// number.
constexpr std::optional<Id> Decode(int folder) {
    if (folder < kFirst || folder > kLast) return std::nullopt;
    return Id{(folder - kFirst) / kKinds, (folder - kFirst) % kKinds};
}

}  // namespace RankingFolder
