// The program's command vocabulary as data: every command's number, its main-menu text with
// mnemonic and key label, the popup and sub-popup it stands in, the separators before it,
// whether its item is checkable, its status-bar prompt and its tool tip; the accelerator table
// and the three context menus. The wx side turns this into a wxMenuBar, a wxAcceleratorTable,
// prompts and tool tips; nothing here knows wx.
//
// Contract: CommandTable() lists the main menu's items in menu order (popup by popup, a
// sub-popup's items together where the sub-popup stands), followed by the commands that have
// no main-menu item. Invariant: ids are unique; every accelerator, tool-bar button and
// context-menu item names a command of the table; an item is checkable exactly when its
// enable rule (CommandRules.h) may set a check mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "doc/CommandIds.h"

namespace cmd {

// wx refuses menu item ids at or above 0x7fff, and every command number is above it: a menu
// item carries its command less this offset, and the frame turns it back before any handler.
constexpr int kMenuIdOffset = 30000;
constexpr int MenuItemId(int command) {
    return command - kMenuIdOffset;
}

// ---- The table ----
constexpr int kNoPopup = -1;
constexpr int kPopupCount = 10;

struct Command {
    int id;
    int popup;             // 0-9 of the main menu, kNoPopup for no main-menu item
    const char* subPopup;  // text of the sub-popup holding the item, null when none
    const char* text;      // main-menu text with its mnemonic (UTF-8); for a command without a
                           // main-menu item the text of its context-menu item, or null
    const char* keyLabel;  // shown after a tab in the item; null for none
    bool separatorBefore;  // a separator stands before the item in its (sub-)popup
    bool checkable;        // the item is created checkable
    const char* prompt;    // status-bar prompt (UTF-8)
    const char* toolTip;   // tool tip of its tool-bar or chart-bar button; null for none
};

// Every command, main-menu items first in menu order.
const std::vector<Command>& CommandTable();
// The command of a number, null for an unknown one.
const Command* FindCommand(int id);

// ---- The main menu as a tree, built from the table ----
struct MenuNode {
    enum class Kind { kItem, kSeparator, kPopup };
    Kind kind = Kind::kItem;
    int id = 0;                      // kItem
    std::string label;               // kItem: text, then a tab and the key label when there is one;
                                     // kPopup: its title
    bool checkable = false;          // kItem
    std::vector<MenuNode> children;  // kPopup
};
// The ten popups of menu 101 in order.
std::vector<MenuNode> BuildMainMenu();

// ---- Accelerator table 101 ----
namespace key {
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
// Keys other than a letter (a letter is its upper-case ASCII code).
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kF1 = 0x1001;
constexpr int kF2 = 0x1002;
constexpr int kF3 = 0x1003;
}  // namespace key

struct Accelerator {
    int modifiers;  // key::kShift | kCtrl | kAlt
    int keyCode;    // 'A'-'Z' or a key:: constant
    int command;
};
const std::vector<Accelerator>& Accelerators();

// ---- Context menus: 201 (chart view), 202 (chart bar), 203 (stock list), 205 (folder tree) ----
struct ContextItem {
    int id;
    const char* text;
    const char* keyLabel;
    bool separatorBefore;
};
// The items of a context menu in order; empty for another number.
const std::vector<ContextItem>& ContextMenu(int menu);

// ---- List column toggles ----
enum class ColumnMask { kCommon, kQuoteSheet, kTradeSheet };
struct ColumnToggle {
    int id;
    ColumnMask mask;  // StockDisp, TradeDisp (sheet 1), PortfolioDisp (sheet 0x1000)
    uint32_t bit;
};
// The 38 toggles in menu order.
const std::vector<ColumnToggle>& ColumnToggles();
const ColumnToggle* FindColumnToggle(int id);

}  // namespace cmd
