// Test support of the options sheet and wizard: a side-effect interface that records each call
// with the store values it finds at that moment (which pins the order of writes and effects),
// and a dump of the hive to compare before and after.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/settings/RegData.h"
#include "dialogs/core/OptionsEffects.h"
#include "platform/Hive.h"

namespace optionstest {

inline const std::string kRoot = "SoftWare\\vantrel soft\\MIREL";

// Every value under the product root: "subkey\name" -> type and bytes.
inline std::map<std::string, std::string> DumpHive() {
    std::map<std::string, std::string> out;
    plat::Hive& hive = plat::Hive::Get(plat::HiveRoot::User);
    std::vector<std::string> keys = {kRoot};
    while (!keys.empty()) {
        const std::string key = keys.back();
        keys.pop_back();
        for (const std::string& sub : hive.SubKeys(key)) keys.push_back(key + "\\" + sub);
        for (const std::string& name : hive.ValueNames(key)) {
            const auto value = hive.QueryValue(key, name);
            std::string bytes = std::to_string(static_cast<int>(value->type)) + ":";
            bytes.append(value->data.begin(), value->data.end());
            out[key.substr(kRoot.size()) + "\\" + name] = bytes;
        }
    }
    return out;
}

// The names whose values differ between two dumps (added, removed or changed).
inline std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    for (const auto& [name, value] : after) {
        auto it = before.find(name);
        if (it == before.end() || it->second != value) names.push_back(name);
    }
    for (const auto& [name, value] : before) {
        if (!after.count(name)) names.push_back(name);
    }
    return names;
}

// A stored value as text without touching the store ("-" when missing): a getter would
// store its default.
inline std::string Stored(const std::string& subkey, const std::string& name) {
    const auto value =
        plat::Hive::Get(plat::HiveRoot::User).QueryValue(kRoot + "\\" + subkey, name);
    if (!value) return "-";
    if (value->type == plat::HiveType::Dword && value->data.size() == 4) {
        int32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = static_cast<int32_t>((static_cast<uint32_t>(v) << 8) | value->data[i]);
        return std::to_string(v);
    }
    return std::string(value->data.begin(), value->data.end());
}

// Records each effect as "name" plus what the store holds then, as the test asks for.
class RecordingEffects : public IOptionsEffects {
public:
    explicit RecordingEffects(bool document = true) : document_(document) {}

    bool HasDocument() const override { return document_; }
    void ArmAutoUpdateTimer() override {
        log.push_back("arm time=" + Stored("Option\\Auto", "Time") +
                      " sleep=" + Stored("Option\\Stock", "Sleep"));
    }
    void CloseChartSessions() override { log.push_back("close charts"); }
    void CloseQuoteSessions() override { log.push_back("close quotes"); }
    void RefreshAlarms() override {
        log.push_back("alarms mail=" + Stored("Option\\Alarm", "Mail"));
    }
    uint32_t RememberedListSheet() const override { return sheet; }
    void RefreshListRows() override { log.push_back("list rows"); }
    void RefreshExtractOptions() override { log.push_back("extract"); }
    std::vector<std::string> FeePlanNames() const override {
        return document_ ? plans : std::vector<std::string>();
    }
    int FindFeePlan(const std::string& name) const override {
        for (size_t i = 0; i < plans.size(); ++i) {
            if (plans[i] == name) return static_cast<int>(i);
        }
        return 0;
    }
    std::string FeePlanName(int index) const override {
        return index >= 0 && index < static_cast<int>(plans.size()) ? plans[index] : plans[0];
    }
    void ReloadTaxes(int index) override {
        log.push_back("reload " + std::to_string(index) + " fee=" + Stored("Option\\Calc", "Fee") +
                      " syohi=" + Stored("Option\\Calc", "SyohiZei") +
                      " reverse=" + Stored("Option\\Calc", "Reverse"));
    }

    std::vector<std::string> log;
    uint32_t sheet = 0;
    std::vector<std::string> plans = {"旧手数料", "SBI証券スタンダード", "楽天証券超割"};

private:
    bool document_;
};

}  // namespace optionstest
