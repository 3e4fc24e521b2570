// Shared pieces of the list model tests: a text measurer of fixed character widths and a
// small generated universe with a list model over it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "platform/Cp932.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/core/ListHeader.h"
#include "views/core/ListModel.h"

namespace listtest {

// Every character is `each` pixels wide.
class FixedMeasurer : public ITextMeasurer {
public:
    explicit FixedMeasurer(int each = 7) : each_(each) {}
    int TextWidth(std::string_view s) const override {
        int chars = 0;
        for (size_t i = 0; i < s.size();
             i += plat::Utf8CharLength(static_cast<unsigned char>(s[i])))
            ++chars;
        return chars * each_;
    }

private:
    int each_;
};

// A universe of a few dozen generated stocks (and the three indices) with quotes, and a model.
struct World {
    testenv::TempHome home;
    CDocCom universe;
    std::vector<CStock*> stocks;  // the ordinary stocks, in code order
    CListModel model{universe};

    explicit World(size_t count = 40) {
        std::string folder;
        TheRegData().GetSaveFolder(folder, 260);
        testenv::WriteGeneratedMaster(folder, count);
        if (!universe.LoadMaster()) throw std::runtime_error("master");
        testenv::FillGeneratedQuotes(universe);
        for (CStock* s : universe.Stocks())
            if (s->IsEquity()) stocks.push_back(s);
    }
    CStock* Find(const char* code) { return universe.FindStock(code, kNoRefresh); }
};

// The table columns of the header.
inline std::vector<int> Columns(const CListModel& m) {
    return m.Header().columns;
}

}  // namespace listtest
