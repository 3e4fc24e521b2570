// The time-series import window on a real display: one window however often kImportChartCsv runs,
// the chosen stock following the list, and the history page opened through the launcher.
#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "dialogs/DlgLoadChartCSV.h"
#include "doc/QuoDoc.h"
#include "gui/UiFont.h"
#include "platform/UrlOpener.h"
#include "support/TestEnv.h"
#include "update/SiteConfig.h"

namespace {

// Stands in for the system's launcher: each argument vector is kept in order and no program
// starts. Returning true makes the caller see a successful launch.
class FakeLauncher : public plat::ILauncher {
public:
    bool Launch(const std::vector<std::string>& argv) override {
        launched.push_back(argv);
        return true;
    }
    std::vector<std::vector<std::string>> launched;
};

class ChartCsvDialog : public picturestest::WxSuite {
protected:
    // The two stocks share market 1 and differ in sector, 17 against 38. The dialog accepts the
    // first as a choice and treats the second as no choice.
    void SetUp() override {
        ASSERT_NE(reg_.Open(kProductKey), 0);
        ASSERT_TRUE(CreateUiFont(0));
        stock_.code = "7203";
        stock_.displayName = "7203 トヨタ自動車";
        stock_.market = 1;
        stock_.sector = 17;
        index_.code = "1001";
        index_.displayName = "1001 日経平均株価";
        index_.market = 1;
        index_.sector = 38;
    }
    // Destroy() on a top-level window only queues its deletion, so the idle pass deletes it while
    // doc_ still exists. A test's launcher is a local of its body, so the pointer must not stay
    // set for the next test.
    void TearDown() override {
        if (auto* open = dynamic_cast<CDlgLoadChartCSV*>(doc_.ImportDialog())) open->Destroy();
        wxTheApp->ProcessIdle();
        plat::SetLauncher(nullptr);
    }
    // Counts from wxWidgets' own list of top-level windows, where a closed dialog stays until idle
    // time deletes it.
    static int Windows() {
        int n = 0;
        for (wxWindow* w : wxTopLevelWindows) n += dynamic_cast<CDlgLoadChartCSV*>(w) != nullptr;
        return n;
    }
    static std::string Label(wxWindow* dialog, int id) {
        return dialog->FindWindow(id)->GetLabel().utf8_string();
    }

    // Order matters: doc_ is built from reg_, so reg_ comes before it, and destruction in reverse
    // removes home_ last.
    testenv::TempHome home_;
    CRegData reg_;
    CQuoDoc doc_{reg_};
    CStock stock_, index_;
};

}  // namespace

TEST_F(ChartCsvDialog, TheCommandTwiceOpensOneWindowAndANewOneAfterClosing) {
    CDlgLoadChartCSV* first = OpenChartCsvImport(nullptr, doc_);
    EXPECT_EQ(first->GetTitle().utf8_string(), "時系列CSVデータの読み込み");
    EXPECT_EQ(OpenChartCsvImport(nullptr, doc_), first);
    EXPECT_EQ(Windows(), 1);
    EXPECT_EQ(doc_.ImportDialog(), first);
    EXPECT_EQ(Label(first, dlgid::kChartCsvStock), "　【読み込む銘柄を選択してください】");
    EXPECT_FALSE(first->FindWindow(dlgid::kChartCsvHistoryPage)->IsEnabled());
    EXPECT_TRUE(first->FindWindow(wxID_OK)->IsEnabled());

    wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
    first->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(close);
    wxTheApp->ProcessIdle();  // the window goes at idle time
    EXPECT_EQ(doc_.ImportDialog(), nullptr);
    EXPECT_EQ(Windows(), 0);
    // The pointer is not compared with first: that object is deleted, and its address may be
    // handed out again.
    CDlgLoadChartCSV* second = OpenChartCsvImport(nullptr, doc_);
    EXPECT_EQ(Windows(), 1);
    EXPECT_EQ(doc_.ImportDialog(), second);
}

TEST_F(ChartCsvDialog, TheListSelectionChangesTheStockText) {
    CDlgLoadChartCSV* dialog = OpenChartCsvImport(nullptr, doc_);
    doc_.NotifyImportDialogStock(&stock_);
    EXPECT_EQ(Label(dialog, dlgid::kChartCsvStock), "　【選択銘柄】　7203 トヨタ自動車");
    EXPECT_TRUE(dialog->FindWindow(dlgid::kChartCsvHistoryPage)->IsEnabled());
    // Choosing an index after a stock takes the choice back: the prompt returns and the history
    // button greys.
    doc_.NotifyImportDialogStock(&index_);
    EXPECT_EQ(Label(dialog, dlgid::kChartCsvStock), "　【読み込む銘柄を選択してください】");
    EXPECT_FALSE(dialog->FindWindow(dlgid::kChartCsvHistoryPage)->IsEnabled());
    // A name with "&" shows it, not a mnemonic.
    stock_.displayName = "7203 H&Aホールディングス";
    doc_.NotifyImportDialogStock(&stock_);
    // GetLabelText() strips mnemonics, so a bare "H&A" would come back as "HA"; only an escaped
    // "H&&A" reads "H&A" here.
    EXPECT_EQ(static_cast<wxControl*>(dialog->FindWindow(dlgid::kChartCsvStock))
                  ->GetLabelText()
                  .utf8_string(),
              "　【選択銘柄】　7203 H&Aホールディングス");
}

TEST_F(ChartCsvDialog, TheHistoryPageOpensThroughTheLauncher) {
    const SiteConfig saved = CurrentSiteConfig();
    SetSiteConfig(SiteConfig::ForBase("https://quotes.example:8443"));
    FakeLauncher launcher;
    plat::SetLauncher(&launcher);
    CDlgLoadChartCSV* dialog = OpenChartCsvImport(nullptr, doc_);
    doc_.NotifyImportDialogStock(&stock_);
    wxCommandEvent click(wxEVT_BUTTON, dlgid::kChartCsvHistoryPage);
    dialog->FindWindow(dlgid::kChartCsvHistoryPage)->GetEventHandler()->ProcessEvent(click);
    // The configuration is shared by the whole process, so it is restored before the ASSERT below,
    // which would leave the test early.
    SetSiteConfig(saved);
    ASSERT_EQ(launcher.launched.size(), 1u);
    // Code 7203 becomes 7203.T in the path, and the whole address is one argument after the
    // opener.
    EXPECT_EQ(launcher.launched[0],
              (std::vector<std::string>{plat::kDesktopOpener,
                                        "https://quotes.example:8443/quote/7203.T/history"}));
}
