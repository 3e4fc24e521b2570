// Broker fee plans: a plan (CFees) is a list of brackets (CFee) that turn a traded amount into
// a commission, with an optional minimum and maximum. One plan is built in ("旧手数料"); the
// others come from the ".fee" files of the install folder's "fee" folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "data/common/Bill.h"

// One bracket of a plan.
class CFee : public CBill {
public:
    CFee() = default;
    CFee(int rate, int fixed, int upper, int lower)
        : rate(rate), fixed(fixed), upper(upper), lower(lower) {}

    // The bracket's commission in yen, or -1 when the amount lies outside the bracket.
    int Compute(int64_t amount) const;

    int rate = 0;    // 1/1 000 000 of the traded amount (11500 = 1.15 %)
    int fixed = 0;   // yen
    int upper = -1;  // covers amounts up to and including this; -1 = no upper bound
    int lower = -1;  // covers amounts above this; -1 = no lower bound
};

// One fee plan.
class CFees : public CBill {
public:
    static constexpr int kNoFee = -1;            // no bracket covers the amount
    static constexpr size_t kMaxNameBytes = 31;  // CP932 bytes

    CFees() = default;  // empty; LoadBuiltIn makes it the built-in schedule
    // A plan for a ".fee" file; its name comes from the path; nothing is read yet.
    explicit CFees(const std::string& path);

    CFees(const CFees&) = delete;
    CFees& operator=(const CFees&) = delete;

    // Adds one row of a plan file: bounds -1 and -1 make it the maximum, 0 and 0 the minimum.
    bool AddBracket(int rate, int fixed, int upper, int lower);

    // The commission for a traded amount in yen: 0 for 0, kNoFee when no bracket covers it.
    // A file plan reads its file here on first use (again at the next call if it failed).
    int GetFee(int64_t amount);

    // Makes this plan the old fixed commission schedule.
    void LoadBuiltIn();

    // Reads the plan's rows from the bytes of a ".fee" file. Reading stops at the first row
    // that is not four integers.
    void ParseFeeText(std::string_view text);

    const std::string& Name() const { return name_; }  // UTF-8
    const std::string& Path() const { return path_; }
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    int Maximum() const { return maximum_; }
    int Minimum() const { return minimum_; }
    bool IsLoaded() const { return loaded_.load(std::memory_order_acquire); }
    bool IsBuiltIn() const { return builtIn_; }
    const std::vector<CFee>& Brackets() const { return brackets_; }

private:
    void EnsureLoaded();
    bool LoadFile();

    std::vector<CFee> brackets_;
    std::string path_;
    std::string name_;
    int index_ = 0;
    int maximum_ = 0;  // 0 = none
    int minimum_ = 0;  // 0 = none
    // The portfolio's recalculation may first price a plan on the last update worker while the
    // UI thread uses it too: the file is read under the lock, once.
    std::atomic<bool> loaded_{false};
    std::mutex loadLock_;
    bool builtIn_ = false;
};

// The program-wide built-in plan, used wherever no plan is known; it holds the built-in
// schedule from its first use.
CFees& BuiltInFees();
