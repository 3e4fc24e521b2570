/*
 * Ties each command number to its owning area and that area's rule, and collects the window side's
 * handlers in the order they are registered. OwnerOf builds its lookup from all areas on its first
 * call and keeps it, so a command added to an area later is not found there.
 */
#include "app/core/CommandArea.h"

#include <cassert>

void CommandArea::Add(int command, CommandRuleFn rule) {
    // Without asserts a repeated command would be listed twice in commands_, while emplace keeps
    // its first rule.
    assert(rule != nullptr && !Owns(command));
    commands_.push_back(command);
    rules_.emplace(command, rule);
}

void CommandArea::Add(std::initializer_list<int> commands, CommandRuleFn rule) {
    for (int command : commands) Add(command, rule);
}

CommandRuleFn CommandArea::RuleOf(int command) const {
    const auto it = rules_.find(command);
    return it == rules_.end() ? nullptr : it->second;
}

const std::vector<const CommandArea*>& CommandAreas() {
    static const std::vector<const CommandArea*> areas = {
        &UpdateCommandArea(),  &DataFolderCommandArea(), &ListCommandArea(),   &TreeCommandArea(),
        &FormCommandArea(),    &TradeCommandArea(),      &NotifyCommandArea(), &LinkCommandArea(),
        &OptionsCommandArea(), &ViewCommandArea(),       &ChartCommandArea(),
    };
    return areas;
}

const CommandArea* OwnerOf(int command) {
    static const std::unordered_map<int, const CommandArea*> owners = [] {
        std::unordered_map<int, const CommandArea*> map;
        // If two areas listed the same number, the one earlier in CommandAreas would own it.
        for (const CommandArea* area : CommandAreas())
            for (int id : area->Commands()) map.emplace(id, area);
        return map;
    }();
    const auto it = owners.find(command);
    return it == owners.end() ? nullptr : it->second;
}

void CommandHandlerTable::Add(const CommandArea& area, int command, Handler handler) {
    entries_.push_back({command, &area, std::move(handler)});
}

void CommandHandlerTable::Add(const CommandArea& area, std::initializer_list<int> commands,
                              const Handler& handler) {
    // Every entry gets its own copy of the handler.
    for (int command : commands) Add(area, command, handler);
}
