// A small universe, a set of fee plans and the three list documents of one document in a
// temporary data folder, with a fixed "today" and captured messages.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/DataDoc.h"
#include "data/money/Fees.h"
#include "data/stock/Stock.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "support/TestEnv.h"

class ListDocsTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        plat::SetClockForTest(&clock_);
        // The configured data folder, which the document uses from its first path on.
        folder_ = home_.Path("lists");
        std::filesystem::create_directories(folder_);
        ASSERT_EQ(TheRegData().SetSaveFolder(folder_), 1);
        ASSERT_EQ(doc_.DataFolder().Path(), folder_);
        // The master: ordinary stocks only, in code order.
        WriteCp932("MARKET.CSV",
                   "-3,0,0,version,0,x\n"
                   "1301,1,1,極洋,0,x\n"
                   "6758,1,16,ソニーグループ,0,x\n"
                   "7203,1,17,トヨタ自動車,0,x\n"
                   "9984,1,31,ソフトバンクグループ,0,x\n");
        ASSERT_EQ(universe_.LoadMaster(), 1);
        // One plan file whose name holds a blank.
        testenv::WriteFileBytes(home_.Path("install/fee/ネット 証券.fee"), "0\t100\t-1\t0\r\n");
        plans_.LoadFromFolder(home_.Path("install"));

        hist_.SetAccountNames([](int folder, std::string& name) {
            if (folder < 1 || folder > 2) return false;
            name = folder == 1 ? "証券A" : "証券B";
            return true;
        });
    }
    void TearDown() override {
        plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::None);
        plat::SetClockForTest(nullptr);
    }

    // Writes a file of the data folder in CP932 with CRLF line ends.
    void WriteCp932(const std::string& name, const std::string& utf8Lf) {
        std::string crlf;
        for (char c : utf8Lf) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        testenv::WriteFileBytes(Path(name), plat::Utf8ToCp932(crlf));
    }
    std::string ReadUtf8(const std::string& name) {
        auto text = plat::Cp932ToUtf8(testenv::ReadFileBytes(Path(name)));
        return text ? *text : std::string("<not CP932>");
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    CStock* Stock(const char* code) { return universe_.FindStock(code, kNoRefresh); }

    plat::FixedClock clock_{plat::MakeLocalTime(2024, 3, 15, 10, 0)};
    testenv::CaptureMessages messages_;
    std::string folder_;
    // The document wires the lists to the universe, the plans and one another.
    CDataDoc doc_;
    CDocCom& universe_ = doc_.Universe();
    CDocSec& plans_ = doc_.FeePlans();
    CDocSelect& select_ = doc_.WatchList();
    CDocHist& hist_ = doc_.History();
    CDocFolio& folio_ = doc_.Portfolio();
};
