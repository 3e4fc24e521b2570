/*
 * Turns field texts into either nothing, meaning they pass, or a message ready to show.
 * CheckFields takes the checks in order and stops at the first failure: a number or text goes
 * straight to CheckField, while a date becomes three integer checks and then a test against the
 * month's length. CheckField relies on ParseInteger for the value and on the small helpers to
 * choose the message. No state is kept between calls.
 */
#include "dialogs/core/FieldCheck.h"

#include <charconv>
#include <cstdio>

#include "platform/Clock.h"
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

std::string RangeMessage(long long lo, long long hi) {
    return Format("%lld から %lld までの整数を入力してください。", lo, hi);
}

// A whole number too long for 64 bits: outside any field's bounds, but a number all the same.
bool IsDigitRun(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // At most one sign is dropped, so "-" alone ends up empty and does not count as a number.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Nothing typed, or the dash a field shows for "no value".
bool IsBlankValue(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text.empty() || text == "---";
}

}  // namespace

std::optional<long long> ParseInteger(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a leading minus but no plus, so the plus has to go first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: the end test refuses "12a", while ec
    // reports "abc" and values beyond 64 bits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> CheckField(const FieldCheck& check, std::string_view text) {
    if (check.kind == FieldCheck::Kind::Text) {
        if (plat::Cp932Length(text) <= check.maxBytes) return std::nullopt;
        const long long bytes = static_cast<long long>(check.maxBytes);
        // A full-width character takes two bytes in CP932, so a limit of 255 bytes is shown as 127
        // characters.
        return Format("%lld バイト (全角 %lld 文字) 以内で入力してください。", bytes, bytes / 2);
    }
    if (check.blankAllowed && IsBlankValue(text)) return std::nullopt;
    const std::optional<long long> value = ParseInteger(text);
    // Twenty nines give no value here but are still digits, so they get the message with the
    // bounds; "abc" gets the other one.
    if (!value) return IsDigitRun(text) ? RangeMessage(check.lo, check.hi) : kNotIntegerMessage;
    if (*value >= check.lo && *value <= check.hi) return std::nullopt;
    return RangeMessage(check.lo, check.hi);
}

std::optional<FieldProblem> CheckFields(const std::vector<FieldCheck>& checks,
                                        const std::function<std::string(int)>& text) {
    for (const FieldCheck& check : checks) {
        if (check.kind != FieldCheck::Kind::Date) {
            if (auto message = CheckField(check, text(check.id)))
                return FieldProblem{check.id, *message};
            continue;
        }
        const std::string year = text(check.id), month = text(check.monthId),
                          day = text(check.dayId);
        // Only a wholly blank date passes. With the month alone filled in, the year fails below,
        // because the part checks are built without blankAllowed.
        if (check.blankAllowed && IsBlankValue(year) && IsBlankValue(month) && IsBlankValue(day))
            continue;
        const struct {
            int id;
            const std::string& text;
            long long lo, hi;
        } parts[] = {
            {check.id, year, 1900, 2099}, {check.monthId, month, 1, 12}, {check.dayId, day, 1, 31}};
        for (const auto& part : parts) {
            if (auto message =
                    CheckField(FieldCheck::Integer(part.id, part.lo, part.hi), part.text))
                return FieldProblem{part.id, *message};
        }
        // All three parts have passed, so each ParseInteger holds a value. For 2023/2/30 the day
        // passes 1-31 but exceeds 28, and the message still names 1 to 31.
        const int days = plat::DaysInMonth(static_cast<int>(*ParseInteger(year)),
                                           static_cast<int>(*ParseInteger(month)));
        if (*ParseInteger(day) > days) return FieldProblem{check.dayId, RangeMessage(1, 31)};
    }
    return std::nullopt;
}
