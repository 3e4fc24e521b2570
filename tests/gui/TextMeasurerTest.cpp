// The list's text measurer: widths measured once, and a bounded number of them kept; widths and
// line heights those of a window's DC.
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "gui/TextMeasurer.h"
#include "gui/UiFont.h"

namespace {

class TextMeasurerTest : public picturestest::WxSuite {};

std::string Text(size_t i) {
    return "銘柄 " + std::to_string(1000 + i);
}

// A scroll through many rows keeps at most two generations of widths, while the texts of the
// screen being painted, measured again and again, are never measured twice.
TEST_F(TextMeasurerTest, KeepsTheScreenBeingPaintedButNotEveryTextPassed) {
    CListTextMeasurer m;
    constexpr size_t kGeneration = CListTextMeasurer::kWidthsPerGeneration;
    const std::vector<std::string> screen = {"東証プライム", "1,234.5", "+12.0", "---"};
    std::vector<int> widths;
    for (const std::string& t : screen) widths.push_back(m.TextWidth(t));
    for (int w : widths) EXPECT_GT(w, 0);
    const size_t screenMeasured = m.Measured();
    EXPECT_EQ(screenMeasured, screen.size());

    // 5 generations of new texts, the screen repainted after every few hundred.
    const size_t passed = 5 * kGeneration;
    int firstWidth = 0;
    for (size_t i = 0; i < passed; ++i) {
        const int w = m.TextWidth(Text(i));
        if (i == 1) firstWidth = w;
        if (i % 300 == 0) {
            for (size_t k = 0; k < screen.size(); ++k) EXPECT_EQ(m.TextWidth(screen[k]), widths[k]);
        }
        ASSERT_LE(m.KeptWidths(), 2 * kGeneration) << i;
    }
    EXPECT_EQ(m.Measured(), screenMeasured + passed);
    EXPECT_GE(m.KeptWidths(), kGeneration);

    // The latest texts are kept; the earliest were dropped and are measured anew, same width.
    const size_t before = m.Measured();
    m.TextWidth(Text(passed - 1));
    EXPECT_EQ(m.Measured(), before);
    EXPECT_EQ(m.TextWidth(Text(1)), firstWidth);
    EXPECT_EQ(m.Measured(), before + 1);

    // A new font starts over.
    m.SetFont(m.Font().Bold());
    EXPECT_EQ(m.KeptWidths(), 0u);
    EXPECT_EQ(m.Measured(), 0u);
}

// Texts are measured as a shown window's DC measures them, in every font the lists and strips
// use (the UI font, bold, the strips' small and large sizes, the desktop's font of the status
// bar): Japanese, full- and half-width forms, digits, Latin, symbols; the whole extent too (the
// tool bar's labels). An empty or broken text is 0 wide.
TEST_F(TextMeasurerTest, MeasuresAsAWindowsDc) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("measure"), wxDefaultPosition,
                              wxSize(300, 200));
    frame->Show();
    wxYield();
    wxClientDC dc(frame);
    const char* texts[] = {"東証プライム",
                           "日経平均４４５１円安",
                           "ＷＨＯパンデミック宣言",
                           "ﾃｽﾄ半角ｶﾅ",
                           "2024/08/05",
                           "1,234.5",
                           "+12.0",
                           "-3.45%",
                           "Sig.",
                           "ABCDHgj",
                           "iiiilll WWW",
                           "(株)ソニー +1.23倍",
                           "1 日経平均...",
                           "...",
                           "①②③ ※",
                           "選択: 9999",
                           "全更新"};
    const wxFont ui = TheUiFont();
    wxFont small = ui, large = ui;
    small.SetFractionalPointSize(ui.GetFractionalPointSize() * 0.9);
    large.SetFractionalPointSize(ui.GetFractionalPointSize() * 1.9);
    const struct {
        const char* name;
        wxFont font;
    } fonts[] = {{"ui", ui},
                 {"bold", ui.Bold()},
                 {"small", small},
                 {"large", large},
                 {"desktop", wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        CListTextMeasurer m;
        m.SetFont(f.font);
        dc.SetFont(f.font);
        EXPECT_EQ(m.LineHeight(), dc.GetCharHeight());
        for (const char* text : texts) {
            const wxSize extent = dc.GetTextExtent(wxString::FromUTF8(text));
            EXPECT_EQ(m.TextWidth(text), extent.GetWidth()) << text;
            EXPECT_EQ(m.TextExtent(text), extent) << text;
        }
        EXPECT_EQ(m.TextWidth(""), 0);
        EXPECT_EQ(m.TextWidth("\xff\xfe ok"), 0);
        EXPECT_EQ(m.TextExtent(""), wxSize(0, 0));
    }
    frame->Destroy();
}

}  // namespace
