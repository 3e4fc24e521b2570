/*
 * Keeps a page's control values in two maps between the store and the dialog: the first Activate
 * fills them through the derived Read, the setters change them, and SaveOptions passes them to the
 * derived Save once Check finds no failure.
 */
#include "dialogs/core/OptionPage.h"

COptionPage::COptionPage(CRegData& store, IOptionsEffects& effects, const char* caption)
    : store_(store), effects_(effects), caption_(caption) {}

void COptionPage::Activate() {
    // Later activations return here, so edits survive leaving the page and coming back.
    if (activated_) return;
    activated_ = true;
    Read();
}

bool COptionPage::SaveOptions() {
    if (!activated_ || Check()) return false;
    Save();
    return true;
}

const std::string& COptionPage::Text(int id) const {
    static const std::string empty;
    const auto it = texts_.find(id);
    return it != texts_.end() ? it->second : empty;
}

void COptionPage::SetText(int id, std::string text) {
    texts_[id] = std::move(text);
}

int COptionPage::State(int id) const {
    const auto it = states_.find(id);
    return it != states_.end() ? it->second : 0;
}

void COptionPage::SetState(int id, int state) {
    states_[id] = state;
}

std::optional<COptionPage::Problem> COptionPage::Check() const {
    for (const FieldCheck& check : checks_) {
        if (auto message = CheckField(check, Text(check.id))) return Problem{check.id, *message};
    }
    return std::nullopt;
}

const FieldCheck* COptionPage::CheckOf(int id) const {
    for (const FieldCheck& check : checks_) {
        if (check.id == id) return &check;
    }
    return nullptr;
}

int COptionPage::Int(int id) const {
    const std::optional<long long> value = ParseInteger(Text(id));
    // During Save the checks have already passed, so the 0 for an unreadable text does not arise
    // for an Integer field.
    return value ? static_cast<int>(*value) : 0;
}
