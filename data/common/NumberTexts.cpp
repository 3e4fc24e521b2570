#include "data/common/NumberTexts.h"

#include "data/common/Helpers.h"

namespace {

uint64_t Pow10(int n) {
    uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

std::string NumberText(int64_t value, const NumberForm& form) {
    return NumberText(value, form, value);
}

std::string NumberText(int64_t value, const NumberForm& form, int64_t signOf) {
    if (value == 0 && form.zero) return form.zero;
    uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (form.dropped > 0) {
        const uint64_t p = Pow10(form.dropped);
        const uint64_t rest = m % p;
        m /= p;
        if (form.round && rest >= p - rest) ++m;
    }
    const SignRule& sign = form.sign;
    std::string s = signOf < 0 ? sign.negative : signOf > 0 ? sign.positive : sign.zero;
    const uint64_t unit = Pow10(form.decimals);
    s += form.grouped ? ThousandsText(m / unit) : std::to_string(m / unit);
    if (form.decimals > 0) {
        const std::string frac = std::to_string(m % unit);
        s.push_back('.');
        s.append(static_cast<size_t>(form.decimals) - frac.size(), '0');
        s += frac;
    }
    s += form.suffix;
    return s;
}
