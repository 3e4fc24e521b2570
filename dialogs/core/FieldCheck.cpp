#include "dialogs/core/FieldCheck.h"

#include <charconv>
#include <cstdio>

#include "platform/Cp932.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Format(const char* pattern, long long a, long long b) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

std::optional<long long> ParseInteger(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> CheckField(const FieldCheck& check, std::string_view text) {
    if (check.kind == FieldCheck::Kind::Text) {
        if (plat::Cp932Length(text) <= check.maxBytes) return std::nullopt;
        const long long bytes = static_cast<long long>(check.maxBytes);
        return Format("%lld バイト (全角 %lld 文字) 以内で入力してください。", bytes, bytes / 2);
    }
    const std::optional<long long> value = ParseInteger(text);
    if (value && *value >= check.lo && *value <= check.hi) return std::nullopt;
    return Format("%lld から %lld までの整数を入力してください。", check.lo, check.hi);
}
