// Commands grouped by area (the list, the tree, the form, the update, ...): an area owns its
// commands, each with its enable rule, and the window side registers each command's handler
// under the area that owns it. An area lives in one file pair: its rules in
// app/core/<Area>Commands.cpp, its handlers in app/<Area>Handlers.cpp; the numbers and texts
// stay in the one command table (CommandTable.h).
//
// Contract: every command of the table is owned by exactly one area (CommandAreas), and
// CommandRule answers with the owner's rule. A rule is a pure function of (command, state). A
// handler table takes a command only from the area that owns it, at most once.
#pragma once

#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "app/core/CommandRules.h"

using CommandRuleFn = CommandStatus (*)(int command, const CommandState& state);

// What the areas' rules answer with.
namespace cmdrule {
inline CommandStatus Enabled(bool on) {
    return {on, false};
}
inline CommandStatus Checked(bool on) {
    return {true, on};
}
// The rule of a command that is always enabled and never checked.
inline CommandStatus Always(int, const CommandState&) {
    return {true, false};
}
}  // namespace cmdrule

class CommandArea {
public:
    explicit CommandArea(const char* name) : name_(name) {}

    const char* Name() const { return name_; }
    void Add(int command, CommandRuleFn rule);
    void Add(std::initializer_list<int> commands, CommandRuleFn rule);
    // The rule of an owned command; null for a command of another area.
    CommandRuleFn RuleOf(int command) const;
    bool Owns(int command) const { return RuleOf(command) != nullptr; }
    // The commands in the order they were added.
    const std::vector<int>& Commands() const { return commands_; }

private:
    const char* name_;
    std::vector<int> commands_;
    std::unordered_map<int, CommandRuleFn> rules_;
};

// The areas, each built once; their rules in app/core/<Area>Commands.cpp.
const CommandArea& UpdateCommandArea();
const CommandArea& DataFolderCommandArea();
const CommandArea& ListCommandArea();
const CommandArea& TreeCommandArea();
const CommandArea& FormCommandArea();
const CommandArea& TradeCommandArea();
const CommandArea& NotifyCommandArea();
const CommandArea& LinkCommandArea();
const CommandArea& OptionsCommandArea();
const CommandArea& ViewCommandArea();
const CommandArea& ChartCommandArea();

// Every area above, in this order.
const std::vector<const CommandArea*>& CommandAreas();
// The area that owns a command; null for a number outside the table.
const CommandArea* OwnerOf(int command);

// The handlers the window side registers, area by area.
class CommandHandlerTable {
public:
    using Handler = std::function<void(int command)>;
    struct Entry {
        int command;
        const CommandArea* area;
        Handler handler;
    };

    void Add(const CommandArea& area, int command, Handler handler);
    void Add(const CommandArea& area, std::initializer_list<int> commands, const Handler& handler);
    // Every registration in order, as made (the window side binds each; a test checks that
    // each command comes once and from its owner).
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};
