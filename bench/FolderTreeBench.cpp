/*
 * Times a full rebuild of the folder tree from a loaded universe and three user folder files. The
 * files and the master are written and loaded once before the loop; each iteration then calls
 * BuildTree on the same tree object.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "data/settings/RegData.h"
#include "data/universe/DocCom.h"
#include "doc/FolderTree.h"
#include "platform/Cp932.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

// Building the whole tree over the 4,000-stock universe, with 100 user folders in each of
// STREE.DAT, PTREE.DAT and HTREE.DAT read from the data folder.
static void BM_BuildTree4000With100UserFolders(benchmark::State& state) {
    testenv::TempHome home;
    testenv::CaptureMessages messages;
    std::string folder;
    TheRegData().GetSaveFolder(folder, 260);
    testenv::WriteGeneratedMaster(folder, 4000);
    CDocCom universe;
    if (!universe.LoadMaster()) state.SkipWithError("load failed");
    for (const char* name : {"STREE.DAT", "PTREE.DAT", "HTREE.DAT"}) {
        std::string text;
        for (int n = 1; n <= 100; ++n) text += "フォルダ" + std::to_string(n) + "\t0\r\n";
        testenv::WriteFileBytes(folder + "/" + name, plat::Utf8ToCp932(text));
    }
    CFolderTree tree(&universe);
    for (auto _ : state) {
        tree.BuildTree(folder, false);
        benchmark::DoNotOptimize(tree.FolderCount(FolderKind::kMarket));
    }
    // Checks after the timing that the user folders were really read: the 100 from the file plus
    // one more of that kind. Folders piling up over repeated builds would also fail it.
    if (tree.FolderCount(FolderKind::kFolio) != 101) state.SkipWithError("folders missing");
}
BENCHMARK(BM_BuildTree4000With100UserFolders)->Unit(benchmark::kMillisecond);
