// The model of one options page: the texts and states of its controls keyed by control id,
// the store read on the page's first activation, its checks, and its save.
//
// Contract: a page reads the store only in its first Activate (the getters store missing
// defaults, so a page never shown reads and writes nothing); SaveOptions writes nothing
// unless the page was activated and every check passes. Texts are UTF-8. A state is 0/1 for a
// check box, the 0-based radio index under the group's first button id, and the selected
// entry (-1 none) of a list.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/core/FieldCheck.h"

class CRegData;
class IOptionsEffects;

class COptionPage {
public:
    COptionPage(CRegData& store, IOptionsEffects& effects, const char* caption);
    virtual ~COptionPage() = default;
    COptionPage(const COptionPage&) = delete;
    COptionPage& operator=(const COptionPage&) = delete;

    const std::string& Caption() const { return caption_; }
    bool Activated() const { return activated_; }
    // Marks the page shown; the first call reads the store into the fields.
    void Activate();
    // Writes the page's values in its order, then its side effects; false (nothing written)
    // when the page was never shown or a check fails.
    bool SaveOptions();

    const std::string& Text(int id) const;
    void SetText(int id, std::string text);
    int State(int id) const;
    void SetState(int id, int state);
    // The entries of a list control, in list order.
    virtual std::vector<std::string> Entries(int /*id*/) const { return {}; }
    // Whether a control (field, label or button) is enabled by the page's current states.
    virtual bool IsEnabled(int /*id*/) const { return true; }

    struct Problem {
        int id;
        std::string message;
    };
    // The first failure of the checks, in field order, disabled fields included.
    std::optional<Problem> Check() const;
    const FieldCheck* CheckOf(int id) const;

protected:
    virtual void Read() = 0;
    virtual void Save() = 0;
    // A checked integer field's value.
    int Int(int id) const;
    void SetInt(int id, int value) { SetText(id, std::to_string(value)); }

    CRegData& store_;
    IOptionsEffects& effects_;
    std::vector<FieldCheck> checks_;

private:
    std::string caption_;
    bool activated_ = false;
    std::map<int, std::string> texts_;
    std::map<int, int> states_;
};
