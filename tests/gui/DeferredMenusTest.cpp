// The menu bar's popups made when first shown: until then the frame's own group holds exactly
// the keys their items bind, a key acts as the item would (real keys, with the focus in each
// kind of window, commands enabled and disabled), and a popup opened by the mouse or the keys
// shows the items an eager build shows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AppHarness.h"
#include "TestUpdateEngine.h"
#include "app/CommandHandlers.h"
#include "app/core/CommandTable.h"
#include "doc/QuoDoc.h"
#include "gui/DeferredMenus.h"
#include "views/FindView.h"
#include "views/FormView.h"
#include "views/ListView.h"
#include "views/TreeButton.h"
#include "views/TreeView.h"

using guitest::AppHarness;
using guitest::EngineScope;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

using KeySet = std::multiset<std::pair<guint, guint>>;

gboolean CollectKey(GtkAccelKey* key, GClosure*, gpointer data) {
    static_cast<KeySet*>(data)->insert({key->accel_key, key->accel_mods});
    return FALSE;
}

KeySet KeysOf(GtkAccelGroup* group) {
    KeySet keys;
    gtk_accel_group_find(group, CollectKey, &keys);
    return keys;
}

void AddMenuKeys(wxMenu* menu, KeySet& keys) {
    const KeySet own = KeysOf(menu->m_accel);
    keys.insert(own.begin(), own.end());
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->IsSubMenu()) AddMenuKeys(item->GetSubMenu(), keys);
}

KeySet BarKeys(wxMenuBar* bar) {
    KeySet keys;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) AddMenuKeys(bar->GetMenu(i), keys);
    return keys;
}

// What a user sees of an item.
struct Shown {
    std::string label;
    bool enabled, checkable, checked, separator;
    int depth;
    bool operator==(const Shown& o) const {
        return std::tie(label, enabled, checkable, checked, separator, depth) ==
               std::tie(o.label, o.enabled, o.checkable, o.checked, o.separator, o.depth);
    }
};

void Describe(wxMenu* menu, int depth, std::vector<Shown>& out) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        out.push_back({item->GetItemLabel().utf8_string(), item->IsEnabled(), item->IsCheckable(),
                       item->IsCheckable() && item->IsChecked(), item->IsSeparator(), depth});
        if (item->IsSubMenu()) Describe(item->GetSubMenu(), depth + 1, out);
    }
}

bool PopupMapped(wxMenu* menu) {
    GtkWidget* top = gtk_widget_get_toplevel(menu->m_menu);
    return top != nullptr && gtk_widget_get_mapped(top);
}

int WxKeyOf(int code) {
    switch (code) {
        case cmd::key::kReturn:
            return WXK_RETURN;
        case cmd::key::kEscape:
            return WXK_ESCAPE;
        case cmd::key::kF1:
            return WXK_F1;
        case cmd::key::kF2:
            return WXK_F2;
        case cmd::key::kF3:
            return WXK_F3;
        default:
            return std::tolower(code);
    }
}

int WxModifiersOf(int modifiers) {
    int mods = 0;
    if (modifiers & cmd::key::kShift) mods |= wxMOD_SHIFT;
    if (modifiers & cmd::key::kCtrl) mods |= wxMOD_CONTROL;
    if (modifiers & cmd::key::kAlt) mods |= wxMOD_ALT;
    return mods;
}

// The key and modifiers GTK matches a table key by.
std::pair<guint, GdkModifierType> GtkKeyOf(const cmd::Accelerator& a) {
    guint key = 0;
    switch (a.keyCode) {
        case cmd::key::kReturn:
            key = GDK_KEY_Return;
            break;
        case cmd::key::kEscape:
            key = GDK_KEY_Escape;
            break;
        case cmd::key::kF1:
        case cmd::key::kF2:
        case cmd::key::kF3:
            key = GDK_KEY_F1 + static_cast<guint>(a.keyCode - cmd::key::kF1);
            break;
        default:
            key = gdk_keyval_to_lower(static_cast<guint>(a.keyCode));
    }
    int mods = 0;
    if (a.modifiers & cmd::key::kShift) mods |= GDK_SHIFT_MASK;
    if (a.modifiers & cmd::key::kCtrl) mods |= GDK_CONTROL_MASK;
    if (a.modifiers & cmd::key::kAlt) mods |= GDK_MOD1_MASK;
    return {key, static_cast<GdkModifierType>(mods)};
}

enum class Focus { kList, kTree, kFindField, kCodeEntry };
const char* FocusName(Focus f) {
    switch (f) {
        case Focus::kList:
            return "list";
        case Focus::kTree:
            return "tree";
        case Focus::kFindField:
            return "find field";
        case Focus::kCodeEntry:
            return "code entry";
    }
    return "";
}

// What one key press did: the key events that went past GTK's accelerator groups to the
// window, the commands that reached the frame (with their check state), the commands the gate
// dropped, and the focused text field's text and selection.
struct Outcome {
    int passedToWindow = 0;
    std::vector<std::pair<int, int>> commands;
    int dropped = 0;
    std::string field;
    bool operator==(const Outcome& o) const {
        return std::tie(passedToWindow, commands, dropped, field) ==
               std::tie(o.passedToWindow, o.commands, o.dropped, o.field);
    }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    os << "{window " << o.passedToWindow << ", commands";
    for (const auto& c : o.commands) os << " " << c.first << "/" << c.second;
    return os << ", dropped " << o.dropped << ", field '" << o.field << "'}";
}

class DeferredMenusKeys : public ::testing::TestWithParam<std::tuple<bool, Focus>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.Start());
        frame_ = harness_.Frame();
        frame_->Raise();
        frame_->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            commands_.push_back({CCommandHandlers::CommandOfId(e.GetId()), e.GetInt()});
        });
        frame_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            ++passed_;
            e.Skip();
        });
    }
    void TearDown() override { harness_.CloseForced(); }

    wxTextCtrl* FocusOn(Focus focus) {
        CCommandHandlers* commands = frame_->Commands();
        wxTextCtrl* field = nullptr;
        switch (focus) {
            case Focus::kList:
                if (CWinListView* list = commands->List()) list->TakeFocus();
                break;
            case Focus::kTree:
                commands->TreeWindow()->SetFocus();
                break;
            case Focus::kFindField:
                commands->TreePane()->ShowFind();
                field = commands->TreePane()->FindView()->TextField();
                break;
            case Focus::kCodeEntry:
                field =
                    dynamic_cast<CWinFormView*>(harness_.App().Document()->FormView())->CodeEntry();
                break;
        }
        if (field != nullptr) {
            field->SetFocus();
            field->ChangeValue(wxASCII_STR("1301"));
            field->SetSelection(1, 3);
        }
        Pump(150);
        return field;
    }

    // A real key press; or, with `groupsOnly`, the key handed straight to the window's
    // accelerator groups as GTK's own key handling does (wx lets the focused window and its
    // accelerator table see a key first, so a real key seldom gets that far): passedToWindow
    // then says whether a group took it.
    Outcome Press(const cmd::Accelerator& a, wxTextCtrl* field, bool groupsOnly = false) {
        commands_.clear();
        passed_ = 0;
        const int dropped = frame_->Commands()->DroppedCount();
        if (groupsOnly) {
            const auto key = GtkKeyOf(a);
            passed_ =
                gtk_accel_groups_activate(G_OBJECT(frame_->GetHandle()), key.first, key.second) ? 0
                                                                                                : 1;
        } else {
            wxUIActionSimulator keys;
            keys.Char(WxKeyOf(a.keyCode), WxModifiersOf(a.modifiers));
        }
        Pump(80);
        Outcome o;
        o.passedToWindow = passed_;
        o.commands = commands_;
        o.dropped = frame_->Commands()->DroppedCount() - dropped;
        if (field != nullptr) {
            long from = 0, to = 0;
            field->GetSelection(&from, &to);
            o.field = field->GetValue().utf8_string() + "@" + std::to_string(from) + "-" +
                      std::to_string(to);
            field->ChangeValue(wxASCII_STR("1301"));
            field->SetSelection(1, 3);
        }
        return o;
    }

    AppHarness harness_;
    CMainFrame* frame_ = nullptr;
    std::vector<std::pair<int, int>> commands_;
    int passed_ = 0;
};

}  // namespace

// Before any popup is made the frame's group holds the very keys (and modifiers) wx binds for
// the items; once made, the items' own groups hold them and the frame's group none.
TEST(DeferredMenus, TheFramesGroupHoldsTheKeysTheItemsBindUntilTheyAreMade) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    CDeferredMenus* deferred = frame->Commands()->DeferredMenus();
    ASSERT_NE(deferred, nullptr);
    auto* group = static_cast<GtkAccelGroup*>(deferred->AccelGroup());
    const KeySet waiting = KeysOf(group);
    EXPECT_FALSE(waiting.empty());
    EXPECT_TRUE(BarKeys(frame->GetMenuBar()).empty());

    std::unique_ptr<wxMenuBar> eager(CCommandHandlers::BuildMenuBar());
    EXPECT_EQ(waiting, BarKeys(eager.get()));

    frame->Commands()->MakeMenus();
    EXPECT_TRUE(KeysOf(group).empty());
    EXPECT_EQ(BarKeys(frame->GetMenuBar()), waiting);
    harness.CloseForced();
}

// A frame closed with popups never made frees the closures of their waiting keys (they point
// into the menus' bookkeeping, so none may outlive it).
TEST(DeferredMenus, KeysOfPopupsNeverMadeAreFreedWithTheFrame) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("deferred"));
    auto* bar = new wxMenuBar;
    auto* waiting = new wxMenu;
    auto* made = new wxMenu;
    bar->Append(waiting, wxASCII_STR("&A"));
    bar->Append(made, wxASCII_STR("&B"));
    frame->SetMenuBar(bar);
    auto deferred = std::make_unique<CDeferredMenus>(*frame);
    const auto fill = [](const char* label) {
        return [label](wxMenu* menu) { menu->Append(wxID_ANY, wxString::FromUTF8(label)); };
    };
    deferred->Defer(waiting, {{wxACCEL_CTRL, 'P'}, {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F2}},
                    fill("P\tCtrl+P"));
    deferred->Defer(made, {{wxACCEL_CTRL, 'Q'}}, fill("Q\tCtrl+Q"));
    ASSERT_TRUE(deferred->Make(made));

    struct Closures {
        std::vector<GClosure*> all;
        int finalized = 0;
    } closures;
    gtk_accel_group_find(
        static_cast<GtkAccelGroup*>(deferred->AccelGroup()),
        [](GtkAccelKey*, GClosure* closure, gpointer data) -> gboolean {
            static_cast<Closures*>(data)->all.push_back(closure);
            return FALSE;
        },
        &closures);
    ASSERT_EQ(closures.all.size(), 2u);
    for (GClosure* closure : closures.all)
        g_closure_add_finalize_notifier(closure, &closures, [](gpointer data, GClosure*) {
            ++static_cast<Closures*>(data)->finalized;
        });

    deferred.reset();
    EXPECT_EQ(closures.finalized, 2);
    frame->Destroy();
    Pump(50);
    harness.CloseForced();
}

// Each popup opened by a click on its title, by F10 and arrow keys, or by Alt and its mnemonic
// shows what the eager build shows once its update has run: labels with their keys, checks,
// enabled states, separators, submenus.
TEST(DeferredMenus, AnOpenedPopupShowsTheItemsOfTheEagerBuild) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    wxMenuBar* bar = frame->GetMenuBar();
    std::unique_ptr<wxMenuBar> eager(CCommandHandlers::BuildMenuBar());
    frame->Commands()->ShowFontStandIns();
    auto expected = [&](size_t i) {
        // The eager bar is not the frame's: its font items get the frame's labels by hand.
        wxMenu* menu = eager->GetMenu(i);
        for (int command : {cmd::kFontYuGothic, cmd::kFontMeiryo, cmd::kFontMsGothic}) {
            const int id = CCommandHandlers::MenuIdOf(command);
            if (wxMenuItem* mine = bar->FindItem(id))
                if (wxMenuItem* theirs = menu->FindItem(id))
                    theirs->SetItemLabel(mine->GetItemLabel());
        }
        menu->UpdateUI(frame->GetEventHandler());
        std::vector<Shown> shown;
        Describe(menu, 0, shown);
        return shown;
    };
    auto opened = [&](size_t i) {
        std::vector<Shown> shown;
        Describe(bar->GetMenu(i), 0, shown);
        return shown;
    };
    frame->Raise();
    frame->Commands()->List()->TakeFocus();
    Pump(200);
    CDeferredMenus* deferred = frame->Commands()->DeferredMenus();
    wxUIActionSimulator input;

    // A click on the first title.
    gtk_widget_mnemonic_activate(bar->GetMenu(0)->m_owner, FALSE);
    PumpUntil([&] { return PopupMapped(bar->GetMenu(0)); }, 1500);
    ASSERT_TRUE(PopupMapped(bar->GetMenu(0)));
    EXPECT_FALSE(deferred->IsWaiting(bar->GetMenu(0)));
    EXPECT_EQ(opened(0), expected(0));
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(gtk_widget_get_parent(bar->GetMenu(0)->m_owner)));
    Pump(100);

    // F10 opens the first popup again; Right moves to each next one.
    input.Char(WXK_F10);
    PumpUntil([&] { return PopupMapped(bar->GetMenu(0)); }, 1500);
    if (!PopupMapped(bar->GetMenu(0))) GTEST_SKIP() << "the display did not deliver the key";
    Pump(150);
    for (size_t i = 1; i + 1 < bar->GetMenuCount(); ++i) {
        SCOPED_TRACE(bar->GetMenuLabel(i).utf8_string());
        EXPECT_TRUE(deferred->IsWaiting(bar->GetMenu(i)));
        // Right on an item with a submenu opens that first; the next Right goes on.
        for (int tries = 0; tries < 3 && !PopupMapped(bar->GetMenu(i)); ++tries) {
            input.Char(WXK_RIGHT);
            PumpUntil([&] { return PopupMapped(bar->GetMenu(i)); }, 600);
        }
        EXPECT_TRUE(PopupMapped(bar->GetMenu(i)));
        Pump(150);
        EXPECT_EQ(opened(i), expected(i));
    }
    input.Char(WXK_ESCAPE);
    Pump(50);
    input.Char(WXK_ESCAPE);
    PumpUntil([&] { return !PopupMapped(bar->GetMenu(bar->GetMenuCount() - 2)); }, 1500);

    // Alt and the last title's mnemonic.
    const size_t last = bar->GetMenuCount() - 1;
    EXPECT_TRUE(deferred->IsWaiting(bar->GetMenu(last)));
    const wxString title = bar->GetMenuLabel(last);
    const int amp = title.Find('&');
    ASSERT_NE(amp, wxNOT_FOUND);
    input.Char(std::tolower(static_cast<int>(title[static_cast<size_t>(amp) + 1].GetValue())),
               wxMOD_ALT);
    PumpUntil([&] { return PopupMapped(bar->GetMenu(last)); }, 1500);
    EXPECT_TRUE(PopupMapped(bar->GetMenu(last)));
    Pump(150);
    EXPECT_EQ(opened(last), expected(last));
    input.Char(WXK_ESCAPE);
    Pump(100);
    harness.CloseForced();
}

// Every key of the accelerator table, with the focus in the list, the tree, the find field and
// the code entry, while nothing runs and during a quote update (which disables many commands):
// what the key does before its popup was made (a fresh window each round) and after every popup
// was made is the same.
TEST_P(DeferredMenusKeys, EveryKeyActsTheSameBeforeAndAfterItsPopupIsMade) {
    const bool updating = std::get<0>(GetParam());
    const Focus focus = std::get<1>(GetParam());
    EngineScope scope(*harness_.App().Document());
    scope.engine.quote = updating;
    CDeferredMenus* deferred = frame_->Commands()->DeferredMenus();
    ASSERT_NE(deferred, nullptr);
    wxMenuBar* bar = frame_->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        ASSERT_TRUE(deferred->IsWaiting(bar->GetMenu(i)));
    // Esc and Return leave their field or close the find view, so that the presses after them
    // would not start alike: the rest of the table is pressed.
    std::vector<cmd::Accelerator> keys;
    for (const cmd::Accelerator& a : cmd::Accelerators())
        if (a.keyCode != cmd::key::kEscape && a.keyCode != cmd::key::kReturn) keys.push_back(a);
    ASSERT_GT(keys.size(), 10u);

    // Real keys on one half of the popups, the groups alone on the other, each before its popup
    // was made; then both ways on all of them once every popup was made.
    wxTextCtrl* field = FocusOn(focus);
    std::vector<Outcome> before;
    for (size_t k = 0; k < keys.size(); ++k) before.push_back(Press(keys[k], field, k % 2 != 0));
    // A key handed to the groups made its popup: none of those waits any more. (A real key
    // that wx's own accelerator table took never reached them.)
    for (const auto& waiting : KeysOf(static_cast<GtkAccelGroup*>(deferred->AccelGroup())))
        for (size_t k = 1; k < keys.size(); k += 2)
            EXPECT_NE(waiting,
                      (std::pair<guint, guint>(GtkKeyOf(keys[k]).first, GtkKeyOf(keys[k]).second)));
    frame_->Commands()->MakeMenus();
    field = FocusOn(focus);
    bool sawCommand = false, sawTaken = false;
    for (size_t k = 0; k < keys.size(); ++k) {
        const Outcome after = Press(keys[k], field, k % 2 != 0);
        EXPECT_EQ(before[k], after) << "key " << keys[k].modifiers << "+" << keys[k].keyCode << " ("
                                    << keys[k].command << ")";
        sawCommand |= !after.commands.empty();
        sawTaken |= k % 2 != 0 && after.passedToWindow == 0;
    }
    EXPECT_TRUE(sawCommand);
    EXPECT_TRUE(sawTaken);
}

INSTANTIATE_TEST_SUITE_P(
    FocusAndUpdate, DeferredMenusKeys,
    ::testing::Combine(::testing::Bool(), ::testing::Values(Focus::kList, Focus::kTree,
                                                            Focus::kFindField, Focus::kCodeEntry)),
    [](const auto& info) {
        std::string name = std::string(FocusName(std::get<1>(info.param))) +
                           (std::get<0>(info.param) ? "_updating" : "_idle");
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });
