// Fills a profile folder for trying the charts by hand: settings under <folder>/config, data
// under <folder>/data; charts of 7203 (a split), 6758 (days without trades), 9984 and the
// index 1001 in the three periods, 7203's events; the terms accepted and the first-start
// wizard done. Prints the line that starts the program on it.
//
//   mirel_sample_profile <folder>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/settings/RegData.h"
#include "platform/Clock.h"
#include "support/ChartFixture.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string DayText(int year, int month, int day) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirel_sample_profile <folder>\n");
        return 2;
    }
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::absolute(argv[1], ec);
    const std::string config = (root / "config").string();
    const std::string data = (root / "data").string();
    const std::string runtime = (root / "run").string();
    for (const std::string& dir : {config, data, runtime}) {
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    // The settings store and the data folder follow these before their first use.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    CRegData& settings = TheRegData();
    std::string dataFolder;
    if (settings.GetAppDataFolder(dataFolder, 4096) <= 0 || dataFolder.empty()) {
        std::fprintf(stderr, "no data folder under %s\n", data.c_str());
        return 1;
    }
    settings.SetAccept(1);
    settings.SetWizard(1);

    const plat::LocalTime today = plat::Clock().Now();
    const std::string end = DayText(today.year, today.month, today.day);
    struct Stock {
        const char* code;
        int price;  // the newest close's scale, in the file's units
        int splitBack, zeroVolumeEvery;
        bool index;
    };
    const Stock stocks[] = {
        {"7203", 2500, 30, 0, false},
        {"6758", 3200, 0, 7, false},
        {"9984", 8000, 0, 0, false},
        {"1001", 3800000, 0, 0, true},  // hundredths
    };
    bool ok = true;
    unsigned seed = 7;
    for (const Stock& s : stocks) {
        for (int period = 1; period <= 3; ++period) {
            testenv::ChartSeriesShape shape;
            shape.period = period;
            shape.count = 120;
            shape.end = end;
            shape.startPrice = s.price * 2 / 3;
            shape.seed = seed++;
            shape.splitBack = period == 1 ? s.splitBack : 0;
            shape.zeroVolumeEvery = s.zeroVolumeEvery;
            shape.noVolume = s.index;
            ok = testenv::WriteChartFileIn(dataFolder, period, s.code,
                                           testenv::GenerateChartBars(shape)) &&
                 ok;
        }
    }
    // 7203's own events, in this month and the two before.
    auto monthBack = [&](int back, int day) {
        int y = today.year, m = today.month - back;
        while (m < 1) m += 12, --y;
        return DayText(y, m, day);
    };
    ok = testenv::WriteEventFileIn(
             dataFolder, "7203",
             {monthBack(2, 6) + ",1,決算発表", monthBack(1, 12) + ",2,株式分割",
              monthBack(0, 3) + ",3,配当落ち"}) &&
         ok;
    if (!ok) {
        std::fprintf(stderr, "could not write every chart or event file under %s\n",
                     dataFolder.c_str());
        return 1;
    }
    std::printf("XDG_CONFIG_HOME=%s XDG_DATA_HOME=%s XDG_RUNTIME_DIR=%s scripts/run\n",
                Quoted(config).c_str(), Quoted(data).c_str(), Quoted(runtime).c_str());
    return 0;
}
