/*
 * Pins the command table and the menus, accelerators, tool tips, column toggles and check marks
 * that belong to it to values written out in full, so an intended change there needs the same
 * change here. Menus are compared as strings: Outline flattens the built main menu tree, and the
 * context menu test builds the same notation from its items' separator flags. FindItem fetches a
 * single item where its label matters. Other tests check rules over whole tables, such as unique
 * ids and distinct bits. Each test gathers its own data, so they can run in any order.
 */
#include "app/core/CommandTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/CommandRules.h"
#include "app/core/ToolBarModel.h"

namespace {

// A popup written as a line: ids in order, "|" for a separator, "[title: ...]" for a sub-popup.
std::string Outline(const std::vector<cmd::MenuNode>& nodes) {
    std::string out;
    for (const auto& n : nodes) {
        // The space goes before every node but the first. A nested call starts with its own empty
        // string, so a sub-popup's first id directly follows the ": ", as in "[T: 1 2] 3".
        if (!out.empty()) out += ' ';
        switch (n.kind) {
            case cmd::MenuNode::Kind::kSeparator:
                out += '|';
                break;
            case cmd::MenuNode::Kind::kItem:
                out += std::to_string(n.id);
                break;
            case cmd::MenuNode::Kind::kPopup:
                out += "[" + n.label + ": " + Outline(n.children) + "]";
                break;
        }
    }
    return out;
}

// Searches depth first and returns the first item with the id, or null. Popups and separators
// never match by their own id. The pointer leads into the given tree, so the caller must keep that
// tree alive while using it.
const cmd::MenuNode* FindItem(const std::vector<cmd::MenuNode>& nodes, int id) {
    for (const auto& n : nodes) {
        if (n.kind == cmd::MenuNode::Kind::kItem && n.id == id) return &n;
        if (n.kind == cmd::MenuNode::Kind::kPopup) {
            if (const auto* found = FindItem(n.children, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace

TEST(CommandTable, IdsAreUniqueAndEveryCommandHasAPrompt) {
    std::set<int> seen;
    for (const auto& c : cmd::CommandTable()) {
        // insert reports false in second when the id is already in the set, which names the
        // repeated id in the failure.
        EXPECT_TRUE(seen.insert(c.id).second) << "duplicate " << c.id;
        ASSERT_NE(c.prompt, nullptr) << c.id;
        EXPECT_STRNE(c.prompt, "") << c.id;
        // Compares addresses, not contents: the lookup must return the table's own entry, and the
        // table must stay in the same storage between calls.
        EXPECT_EQ(cmd::FindCommand(c.id), &c);
        if (c.popup != cmd::kNoPopup) {
            EXPECT_NE(c.text, nullptr) << c.id;
        }
    }
    // A command without a main-menu item carries a text only as a context menu's item does.
    for (int menu : {201, 202, 203, 205})
        for (const cmd::ContextItem& item : cmd::ContextMenu(menu)) {
            const cmd::Command* c = cmd::FindCommand(item.id);
            // An id that the table lacks is passed over here; the context menu test below reports
            // it.
            if (c && c->popup == cmd::kNoPopup && c->text) {
                EXPECT_STREQ(c->text, item.text);
            }
        }
    // The reverse direction: a text on a command outside the main menu must have a context menu
    // item with the same id, otherwise nothing would account for it.
    for (const auto& c : cmd::CommandTable()) {
        if (c.popup != cmd::kNoPopup || c.text == nullptr) continue;
        bool inMenu = false;
        for (int menu : {201, 202, 203, 205})
            for (const cmd::ContextItem& item : cmd::ContextMenu(menu)) inMenu |= item.id == c.id;
        EXPECT_TRUE(inMenu) << c.id;
    }
    EXPECT_EQ(cmd::FindCommand(12345), nullptr);
}

TEST(CommandTable, MainMenuHasTheTenPopupsInOrder) {
    auto menu = cmd::BuildMainMenu();
    std::vector<std::string> expected = {
        "銘柄(&F): 32785 32777 32778 32779 32781 | 32786 33001 32782 32783 32784 | 33002 32780 "
        "32944 | 32787 32788 32789 | 57665",
        "編集(&E): 32790 32791 [ふせん(&U): 32991 32992 32993 32994] 32792 32793 32794 32795 | "
        "32796 32797 32798 32799 | 32800 | 32802 32803 32804",
        "表示(&V): [レイアウト表示(&L): 32807 32808 32809 32976 32810] | 32824 32825 | 32813 "
        "32811 [ツールバー表示(&T): 33003 33004 33005 33006 33007 33008] [タブボタン表示(&T): "
        "33009 33010 33011 33012 33013] 59393 | [フォント表示(&F): 32956 32814 32815]",
        "リスト(&L): 33014 [銘柄情報共通の表示項目(&S): 32894 32938 32820 32861 32893 32895] "
        "[株価情報シートの表示項目(&Q): 32828 32829 32830 32862 32821 32822 32940 32909 32823 "
        "32926 32907 32908 32831 32905 32906] [取引情報シートの表示項目(&P): 32870 32877 32878 "
        "32834 32842 32835 32836 32837 32838 32839 32881 32882 32840 32841 32856 32879 32880] | "
        "32826 32827 | 32930 32855 32904",
        "チャート(&C): 32897 32898 32941 | 32915 32916 32948 32949 | 32901 32900 32914 | 32939 "
        "32903",
        "通知(&A): 32927 | 32928 32929 | 32867 32866",
        "計算(&D): 32817 32818 32819",
        "リンク(&W): 32864 | 32883 32931 | 32874 32875 32832 32871 32865 32917 32872 32892 32873 "
        "32863 | 32902",
        "オプション(&O): 32846 32847 32848 32849 32850 32851 32852 32853",
        "ヘルプ(&H): 32886 | 32887 32888 32889 | 32885 32890 | 32891 | 57664",
    };
    // Must stop the test on a mismatch, because the loop indexes expected with the menu's
    // positions.
    ASSERT_EQ(menu.size(), expected.size());
    for (size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].kind, cmd::MenuNode::Kind::kPopup);
        // The top popup's title is added here without brackets, since Outline only sees the
        // children; brackets therefore mark sub-popups alone.
        EXPECT_EQ(menu[i].label + ": " + Outline(menu[i].children), expected[i]);
    }
}

TEST(CommandTable, ItemsCarryTheirTextsAndKeyLabels) {
    // Held in a local because the pointers from FindItem lead into it.
    auto menu = cmd::BuildMainMenu();
    struct Case {
        int id;
        std::string label;
    } cases[] = {
        {32785, "選択銘柄の更新(&Q)\tEnter"},
        {32777, "選択フォルダの更新(&P)\tCtrl+P"},
        {32781, "中止(&T)\tEsc"},
        {32786, "選択チャートの更新(&C)\tShift+Enter"},
        {32787, "保存(&S)\tCtrl+S"},
        {32796, "リストコピー(&C)\tCtrl+C"},
        {32804, "フォルダ名の変更(&N)\tF2"},
        {32903, "全面チャート表示(&X)...\tSpace"},
        {32864, "企業ホームページ(&H)...\tCtrl+H"},
        {32863, "掲示板(&M)...\tCtrl+M"},
        {32902, "ユーザー設定(&U)...\tCtrl+U"},
        {32886, "オンラインマニュアル(&M)\tF1"},
        {33014, "カラム幅の自動調節"},
        {32940, "変動幅(&7)"},
        {33008, "表示しない(&N)"},
        {57664, "バージョン情報(&A)..."},
    };
    for (const auto& c : cases) {
        const auto* item = FindItem(menu, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->label, c.label) << c.id;
    }
}

TEST(CommandTable, TheFourteenAcceleratorsAreOnTheirCommands) {
    using namespace cmd::key;
    // Keyed by modifiers and key code, with 0 for a bare key. The key shown in a menu label is
    // separate from this map: 32804 is labelled F2 while F2 sends 32868, and 32781 is labelled Esc
    // while Escape sends 32899.
    std::map<std::pair<int, int>, int> expected = {
        {{kCtrl, 'F'}, 32806},    {{kCtrl, 'H'}, 32864},      {{kCtrl, 'M'}, 32863},
        {{kCtrl, 'P'}, 32777},    {{kCtrl, 'Q'}, 32778},      {{kCtrl, 'R'}, 32779},
        {{kCtrl, 'S'}, 32787},    {{kCtrl, 'U'}, 32902},      {{0, kEscape}, 32899},
        {{0, kF1}, 32886},        {{0, kF2}, 32868},          {{0, kF3}, 32805},
        {{kAlt, kReturn}, 32869}, {{kShift, kReturn}, 32786},
    };
    std::map<std::pair<int, int>, int> actual;
    for (const auto& a : cmd::Accelerators()) {
        // emplace keeps the first entry and reports false for a repeated key, so a second command
        // on the same key shows up here instead of silently replacing the first.
        EXPECT_TRUE(actual.emplace(std::make_pair(a.modifiers, a.keyCode), a.command).second)
            << "key twice: " << a.command;
        EXPECT_NE(cmd::FindCommand(a.command), nullptr) << a.command;
    }
    // Map equality works both ways: an extra accelerator fails just as a missing one does.
    EXPECT_EQ(actual, expected);
}

TEST(CommandTable, ToolBarButtonsHaveTheirToolTips) {
    std::map<int, std::string> given = {
        {32777, "選択フォルダの更新"}, {32781, "中止"}, {32816, "削除"}, {32927, "通知銘柄の表示"},
        {32864, "企業ホームページ"},
    };
    for (const auto& b : toolbar::Buttons()) {
        if (b.command == toolbar::kSeparator) continue;
        const auto* c = cmd::FindCommand(b.command);
        ASSERT_NE(c, nullptr) << b.command;
        // Has to come before the comparison below, which would otherwise build on a null pointer.
        // Buttons not listed in given need only have some tip.
        ASSERT_NE(c->toolTip, nullptr) << b.command;
        auto it = given.find(b.command);
        if (it != given.end()) {
            EXPECT_EQ(c->toolTip, it->second);
        }
    }
    const auto* del = cmd::FindCommand(32816);
    EXPECT_STREQ(del->prompt, "選択されているアイテムを削除します");
}

// The chart bar's buttons show the table's tips; its CSV button has none of its own.
TEST(CommandTable, ChartBarCommandsCarryTheBarsToolTips) {
    const std::map<int, std::string> tips = {
        {32903, "全面チャート表示"},     {32910, "表示線なし"},
        {32911, "移動平均線"},           {32958, "多重移動線"},
        {32937, "売買注目チャート"},     {32912, "ボリンジャーバンド"},
        {32918, "エンベロープ1"},        {32964, "エンベロープ2"},
        {32949, "イベント表示"},         {32896, "時系列・財務データ表示"},
        {32901, "期間・テクニカル設定"}, {32900, "チャート色の設定"},
        {32914, "マルチ画面の設定"},
    };
    for (const auto& [id, tip] : tips) {
        const cmd::Command* c = cmd::FindCommand(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_NE(c->toolTip, nullptr) << id;
        // One side is a std::string, so this compares the characters and not the pointers.
        EXPECT_EQ(c->toolTip, tip) << id;
    }
    // The lower band's two commands: no menu item, their status texts, no tip.
    for (const auto& [id, prompt] : std::map<int, std::string>{
             {cmd::kChartArea2Volume, "出来高グラフの表示を有効にします"},
             {cmd::kChartArea2Oscillators, "RSI、VR、サイコロジカル表示を有効にします"}}) {
        const cmd::Command* c = cmd::FindCommand(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->popup, cmd::kNoPopup);
        EXPECT_EQ(c->prompt, prompt);
        EXPECT_EQ(c->toolTip, nullptr);
        EXPECT_FALSE(c->checkable);
    }
}

TEST(CommandTable, ContextMenusNameCommandsOfTheTable) {
    struct Case {
        int menu;
        std::string outline;
    } cases[] = {
        {201, "32786 | 33001 33002 | 32800 | 32901 32900 32914 | 32903"},
        {202, "32800 32955 32989 32965 32971 32987 32988 32801"},
        {203, "32785 | 32790 32791 | 32991 32992 32993 32994 | 32796 32797 32798 32799 | 32869"},
        {205, "32802 32803 32804"},
        {101, ""},
    };
    for (const auto& c : cases) {
        std::string outline;
        for (const auto& item : cmd::ContextMenu(c.menu)) {
            EXPECT_NE(cmd::FindCommand(item.id), nullptr) << item.id;
            if (!outline.empty()) outline += ' ';
            // The mark is written after the space and before the id, so 32790 with its flag set
            // turns "32785" into "32785 | 32790". A flag on a menu's first item would give a
            // leading "| " and fail.
            if (item.separatorBefore) outline += "| ";
            outline += std::to_string(item.id);
        }
        EXPECT_EQ(outline, c.outline) << c.menu;
    }
    // The indexes count items only, as separators are flags: in menu 202, position 4 is 32971 and
    // position 6 is 32988.
    EXPECT_STREQ(cmd::ContextMenu(203)[1].text, "選択銘柄の注目追加(&A)");
    EXPECT_STREQ(cmd::ContextMenu(202)[4].text, "出版型式でコピー(&1)");
    EXPECT_STREQ(cmd::ContextMenu(202)[6].text, "枠・文字なし背景付きコピー(&3)");
}

TEST(CommandTable, ColumnTogglesFollowTheListMenuWithDistinctBits) {
    const auto& toggles = cmd::ColumnToggles();
    // The sum of the list popup's three sub-popups in the main menu test: 6 + 15 + 17 = 38.
    ASSERT_EQ(toggles.size(), 38u);
    std::vector<int> menuOrder;
    for (const auto& c : cmd::CommandTable()) {
        if (c.popup == 3 && c.subPopup != nullptr) menuOrder.push_back(c.id);
    }
    std::map<cmd::ColumnMask, uint32_t> bits;
    for (size_t i = 0; i < toggles.size(); ++i) {
        EXPECT_EQ(toggles[i].id, menuOrder[i]);
        // Subtracting one flips the lowest set bit and those below it, so the result is zero
        // unless two or more bits are set: 0x10000 & 0xFFFF is 0, but 0x18000 & 0x17FFF is
        // 0x10000.
        EXPECT_EQ(toggles[i].bit & (toggles[i].bit - 1), 0u) << "one bit " << toggles[i].id;
        // Bits are collected per mask, so two masks may use the same bit. The check must precede
        // the |= below, or each toggle would collide with itself.
        EXPECT_EQ(bits[toggles[i].mask] & toggles[i].bit, 0u) << "bit twice " << toggles[i].id;
        bits[toggles[i].mask] |= toggles[i].bit;
        EXPECT_EQ(cmd::FindColumnToggle(toggles[i].id), &toggles[i]);
    }
    EXPECT_EQ(cmd::FindColumnToggle(32940)->bit, 0x10000u);
    EXPECT_EQ(cmd::FindColumnToggle(32870)->mask, cmd::ColumnMask::kTradeSheet);
}

// An item is created checkable exactly when some state makes its rule check it.
TEST(CommandTable, CheckableItemsAreThoseTheRulesCheck) {
    // Seven values times two switch settings give 14 states. The numbered choices share one value
    // and the switches move together, so a rule that checks its item only at a value above 6, or
    // only for a mixture, needs a further state here.
    std::vector<CommandState> states;
    for (int v = 0; v <= 6; ++v) {
        for (bool on : {false, true}) {
            CommandState s;
            s.layout = s.colorSet = s.lineType = s.fontInUse = s.currentFusen = v;
            s.toolBarSize = s.tabSize = v;
            s.splash = s.adjustColumn = s.copyType = s.histData = s.financeData = s.labelAuto =
                s.chartNumber = s.bsNumber = s.chartBarText = s.chartSignal = s.chartEvent = on;
            s.calendarShown = s.fullChart = s.statusBarShown = s.hasCurrentStock = on;
            // All bits on or all off, so whichever mask bit a column's rule tests, it is seen both
            // set and clear.
            uint32_t all = on ? 0xFFFFFFFFu : 0u;
            s.masks.stock = s.masks.trade = s.masks.portfolio = s.masks.disp = all;
            states.push_back(s);
        }
    }
    for (const auto& c : cmd::CommandTable()) {
        bool everChecked = false;
        for (const auto& s : states) everChecked |= CommandRule(c.id, s).checked;
        // Equality catches both errors: an item that gets checked without being checkable, and a
        // checkable one that no state ever checks.
        EXPECT_EQ(everChecked, c.checkable) << c.id;
    }
}
