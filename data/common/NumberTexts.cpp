#include "data/common/NumberTexts.h"

#include "data/common/Helpers.h"

std::string NumberText(int64_t value, const NumberForm& form) {
    return NumberText(value, form, value);
}

std::string NumberText(int64_t value, const NumberForm& form, int64_t signOf) {
    if (value == 0 && form.zero) return form.zero;
    uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (form.dropped > 0) {
        // By tens, as the digits are written (data/common/Helpers.h, WriteFixedPoint).
        uint64_t rest = 0, p = 1;
        for (int i = 0; i < form.dropped && i < 19; ++i, p *= 10, m /= 10) rest += m % 10 * p;
        if (form.round && rest >= p - rest) ++m;
    }
    const SignRule& sign = form.sign;
    const std::string_view signText = signOf < 0   ? sign.negative
                                      : signOf > 0 ? sign.positive
                                                   : sign.zero;
    // The whole text in one buffer, from the end: suffix, digits, sign; then one string. The
    // sign and suffix are a few bytes: copied byte by byte, without a call.
    char text[kFixedPointRoom + 32];
    if (signText.size() + form.suffix.size() > sizeof text - kFixedPointRoom) {
        char digits[kFixedPointRoom];
        char* const end = digits + sizeof digits;
        char* begin = WriteFixedPoint(end, m, form.decimals, form.grouped);
        return std::string(signText) + std::string(begin, end) + std::string(form.suffix);
    }
    const auto putBefore = [](char* p, std::string_view bytes) {
        for (size_t i = bytes.size(); i > 0; --i) *--p = bytes[i - 1];
        return p;
    };
    char* const end = text + sizeof text;
    char* p = putBefore(end, form.suffix);
    p = WriteFixedPoint(p, m, form.decimals, form.grouped);
    p = putBefore(p, signText);
    return std::string(p, end);
}
