// The document's side of the notified-stocks window's commands on a started document: which
// stocks each check evaluates (the shown mark of the others stays), what the window is handed,
// and the reset.
#include <gtest/gtest.h>

#include "data/stock/Alarm.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/core/ExtractCommands.h"
#include "doc/QuoDoc.h"
#include "tests/doc/QuoDocFakes.h"

namespace {

class ExtractCommands : public quodoctest::QuoDocFixture {};

}  // namespace

TEST_F(ExtractCommands, ChecksTheWatchListOrEveryStockAndResets) {
    auto doc = StartedDoc();
    doc->AddWatchEntry(0, "1301", 0, 0, nullptr);
    CStock* watched = doc->Universe().FindStock("1301", 0);
    CStock* other = doc->Universe().FindStock("7203", 0);
    ASSERT_NE(watched, nullptr);
    ASSERT_NE(other, nullptr);
    // Shown before, and each with a signal that only an evaluation would take away.
    for (CStock* s : {watched, other}) s->alarm.SetSignal(AlarmBit::kBand | AlarmBit::kSeen);
    EXPECT_EQ(extract::SignalStocks(*doc), (std::vector<CStock*>{watched, other}));

    // The watch list's check evaluates its stock only, its shown mark cleared; no quote, no
    // signal. The other keeps both.
    EXPECT_EQ(extract::CheckSignals(*doc, false), std::vector<CStock*>{other});
    EXPECT_EQ(watched->alarm.Signal() & 0x807f, 0);
    EXPECT_EQ(other->alarm.Signal() & 0x807f, AlarmBit::kBand | AlarmBit::kSeen);

    EXPECT_TRUE(extract::CheckSignals(*doc, true).empty());
    EXPECT_EQ(other->alarm.Signal() & 0x807f, 0);

    other->alarm.SetSignal(AlarmBit::kHighRatio | AlarmBit::kSeen | AlarmBit::kStopHigh);
    extract::ResetSignals(*doc);
    EXPECT_EQ(other->alarm.Signal(), AlarmBit::kStopHigh);  // the patterns stay
}
