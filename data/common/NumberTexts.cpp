#include "data/common/NumberTexts.h"

#include <cstring>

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
    const char* signText = signOf < 0 ? sign.negative : signOf > 0 ? sign.positive : sign.zero;
    char digits[kFixedPointRoom];
    char* const end = digits + sizeof digits;
    char* begin = WriteFixedPoint(end, m, form.decimals, form.grouped);
    const size_t signLength = std::strlen(signText), suffixLength = std::strlen(form.suffix);
    std::string s;
    s.reserve(signLength + static_cast<size_t>(end - begin) + suffixLength);
    s.append(signText, signLength).append(begin, end).append(form.suffix, suffixLength);
    return s;
}
