// A fee and tax snapshot of one side of a trade: the tax rates of Option\Calc and the fee plan
// that prices the commission. Portfolio rows copy snapshots by value; a snapshot never owns
// its plan.
#pragma once

#include <string>

class CFees;

class CTax {
public:
    CTax();
    virtual ~CTax() = default;
    CTax(const CTax&) = default;
    CTax& operator=(const CTax&) = default;

    // Reads the four rates of Option\Calc through the settings store, stores the own-plan
    // flag, clears the fixed fee, and takes the plan when one is given (a null plan keeps the
    // current one).
    void Load(CFees* plan, int ownPlan);
    // The four rates again and the fixed fee cleared; plan and own-plan flag unchanged.
    void Reload();
    // Stores the flag and, when given, the plan (which drops a kept plan name).
    void Set(CFees* plan, int ownPlan);

    // A stored snapshot may name a plan whose file is missing in this run: the built-in plan
    // prices it, but the name is kept so that the next save does not lose the user's choice.
    void KeepMissingPlanName(const std::string& name);
    // The plan name to store: the kept name while the built-in plan stands in for it, else
    // the plan's own name.
    std::string PlanName() const;

    // Rates in 1/100 000.
    int SyohiZei = 10000;   // consumption tax on commissions
    int TorihikiZei = 0;    // transaction tax on the sell amount
    int JotoZei = 1050;     // deemed capital-gains tax on the sell amount
    int JotoZei2 = 10000;   // capital-gains tax on the profit
    int fixedFeeFlag = 0;   // nonzero: the commission is fixedFee, not the plan's
    int fixedFee = 0;       // yen per trade
    int ownPlan = 0;        // the plan was chosen for this trade; kept when the default changes
    CFees* fees = nullptr;  // never owned; the built-in plan at first

private:
    void ReadRates();

    std::string missingPlan_;  // see KeepMissingPlanName
};
