// The input method: GTK's own context instead of an XIM with no server, and the toolkit's
// choice wherever the user, the desktop or an XIM server made one.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/wx.h>

#include <clocale>
#include <string>

#include "AppHarness.h"
#include "doc/QuoDoc.h"
#include "gui/InputMethod.h"
#include "support/TestEnv.h"
#include "views/ListView.h"

using guitest::AppHarness;

// InputMethodToChoose gets its whole situation as an argument, so every row can be tried without a
// display or environment variables. An empty answer means the toolkit's own choice stays.
TEST(InputMethod, OwnContextOnlyWhereXimWouldHaveNoServer) {
    struct Case {
        const char* name;
        InputMethodSetting setting;
        std::string chosen;
    };
    const std::string own = "gtk-im-context-simple";
    // The rows show the order of a setting's fields: X11 or not, the locale, the module from the
    // environment, the module from the desktop, the X modifiers. The language must match as a
    // whole part: "ja" and "ja_JP.UTF-8" count, "jam" and "jv_ID.UTF-8" do not.
    const Case cases[] = {
        {"japanese, nothing chosen", {true, "ja_JP.UTF-8", "", "", ""}, own},
        {"bare language", {true, "ja", "", "", ""}, own},
        {"korean", {true, "ko_KR.UTF-8", "", "", ""}, own},
        {"chinese", {true, "zh_CN.UTF-8", "", "", ""}, own},
        {"thai", {true, "th_TH.UTF-8", "", "", ""}, own},
        {"modifiers without an im name", {true, "ja_JP.UTF-8", "", "", "@other=x"}, own},
        {"im none", {true, "ja_JP.UTF-8", "", "", "@im=none"}, own},
        {"im local", {true, "ja_JP.UTF-8", "", "", "@im=local"}, own},
        {"im empty", {true, "ja_JP.UTF-8", "", "", "@im="}, own},
        {"an xim server", {true, "ja_JP.UTF-8", "", "", "@im=kinput2"}, ""},
        {"an xim server after another modifier", {true, "ja_JP.UTF-8", "", "", "@x=y@im=ibus"}, ""},
        {"module from the environment", {true, "ja_JP.UTF-8", "ibus", "", ""}, ""},
        {"module from the desktop", {true, "ja_JP.UTF-8", "", "fcitx", ""}, ""},
        {"not X11", {false, "ja_JP.UTF-8", "", "", ""}, ""},
        {"english: GTK's own already", {true, "en_US.UTF-8", "", "", ""}, ""},
        {"C locale", {true, "C", "", "", ""}, ""},
        {"language only starting alike", {true, "jv_ID.UTF-8", "", "", ""}, ""},
        {"longer language", {true, "jam", "", "", ""}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(InputMethodToChoose(c.setting), c.chosen) << c.name;
}

namespace {

// The id of the input context a window's keys go through.
std::string ContextId(wxWindow* window) {
    // A window without a context and a context without an id give the same text, so a failed
    // comparison prints something readable.
    if (window == nullptr || window->m_imContext == nullptr) return "(none)";
    const char* id = gtk_im_multicontext_get_context_id(GTK_IM_MULTICONTEXT(window->m_imContext));
    return id ? id : "(none)";
}

// The first nullptr is the property's new value, the second ends the argument list.
void ClearImSetting() {
    g_object_set(gtk_settings_get_default(), "gtk-im-module", nullptr, nullptr);
}

}  // namespace

TEST(InputMethod, ProgramWindowsUseGtksOwnContextWhenNoXimServerIsNamed) {
    // Both variables are arranged before Start, so that the starting program meets them.
    testenv::ScopedEnv module("GTK_IM_MODULE", nullptr);
    testenv::ScopedEnv modifiers("XMODIFIERS", nullptr);
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    // Searching back from position 0 can only match at the start, so this is a prefix test.
    if (locale.rfind("ja", 0) != 0) GTEST_SKIP() << "no Japanese locale here: " << locale;
    CQuoDoc* doc = harness.App().Document();
    auto* list = doc ? dynamic_cast<CWinListView*>(doc->ListView()) : nullptr;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ContextId(list->Body()), "gtk-im-context-simple");
    harness.CloseForced();
    // The default GtkSettings object belongs to the process, not the harness. A module name left
    // in it would fail the next test, which expects the property to be null.
    ClearImSetting();
}

TEST(InputMethod, ProgramKeepsAnXimServerTheUserNamed) {
    testenv::ScopedEnv module("GTK_IM_MODULE", nullptr);
    testenv::ScopedEnv modifiers("XMODIFIERS", "@im=mirel-test-server");
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    gchar* setting = nullptr;
    // g_object_get hands over a copy of the string, hence the g_free, which accepts null.
    g_object_get(gtk_settings_get_default(), "gtk-im-module", &setting, nullptr);
    EXPECT_EQ(setting, nullptr);
    g_free(setting);
    CQuoDoc* doc = harness.App().Document();
    auto* list = doc ? dynamic_cast<CWinListView*>(doc->ListView()) : nullptr;
    ASSERT_NE(list, nullptr);
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    // The unset property is checked in any locale, the resulting "xim" context only in a Japanese
    // one.
    if (locale.rfind("ja", 0) == 0) {
        EXPECT_EQ(ContextId(list->Body()), "xim");
    }
    harness.CloseForced();
}
