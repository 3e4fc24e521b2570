#include "update/VersionNotice.h"

#include <algorithm>

#include "data/DataMigration.h"

namespace {
// This program's version: the data version it writes is its own version number.
constexpr int kThisVersion = kDataVersion;
}  // namespace

const char kNewVersionQuestion[] =
    "【ミレル】の最新版がリリースされています\n今すぐダウンロードしますか？";

bool IsVersionToAnnounce(int released, int announced) {
    return released > std::max(announced, kThisVersion);
}
