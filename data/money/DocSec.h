// The set of fee plans: the built-in plan first, then one plan per ".fee" file of the install
// folder's "fee" folder, in name order (the order of every fee-plan list).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/money/Fees.h"

class CDocSec {
public:
    CDocSec() = default;
    virtual ~CDocSec() = default;
    CDocSec(const CDocSec&) = delete;
    CDocSec& operator=(const CDocSec&) = delete;

    // Builds the set from the install folder that the settings store names.
    void Load();
    // Builds the set from a given install folder; an empty text means it is unknown.
    void LoadFromFolder(const std::string& installFolder);

    // The plan with that index, else the built-in plan.
    CFees* GetFees(int index) const;
    // The first plan whose name equals the text, else the built-in plan.
    CFees* FindFees(const std::string& name) const;

    int Count() const { return static_cast<int>(plans_.size()); }

private:
    std::vector<CFees*> plans_;                  // entry 0 is the built-in plan
    std::vector<std::unique_ptr<CFees>> owned_;  // the file plans
};
