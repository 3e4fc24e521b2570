// The one check of a dialog field, as the dialog framework's data exchange made it: an integer
// within its bounds, a text within a CP932 byte count (the size of the store's buffer that
// keeps it), or a date of three fields. A text that is not a whole number gives "整数を入力して
// ください。", a number outside the bounds the message naming them; a day the month lacks is
// refused like a day outside 1-31. The dialog shows the message, focuses the field and stays.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <functional>
#include <vector>

struct FieldCheck {
    enum class Kind { Integer, Text, Date };
    int id = 0;  // Date: the year field
    Kind kind = Kind::Integer;
    long long lo = 0, hi = 0;    // Integer: the bounds, both included
    size_t maxBytes = 0;         // Text: CP932 bytes
    bool blankAllowed = false;   // an empty field, or "---", holds no value and passes
    int monthId = 0, dayId = 0;  // Date

    static FieldCheck Integer(int id, long long lo, long long hi) {
        return {id, Kind::Integer, lo, hi, 0};
    }
    // A number field that may be left empty (a price, a target, an override).
    static FieldCheck Optional(int id, long long lo, long long hi) {
        return {id, Kind::Integer, lo, hi, 0, true};
    }
    static FieldCheck Text(int id, size_t maxBytes) { return {id, Kind::Text, 0, 0, maxBytes}; }
    // Year 1900-2099, month 1-12 and a day the month has; blankAllowed: all three may be empty.
    static FieldCheck Date(int yearId, int monthId, int dayId, bool blankAllowed = false) {
        return {yearId, Kind::Date, 0, 0, 0, blankAllowed, monthId, dayId};
    }
};

inline constexpr const char* kNotIntegerMessage = "整数を入力してください。";

// A decimal integer with an optional sign, blanks around it allowed; nothing for anything else
// (an empty text, other characters, a value beyond 64 bits).
std::optional<long long> ParseInteger(std::string_view text);

// The message for a field that fails its check; nothing when it passes (a Date check reads its
// year field only here: use CheckFields).
std::optional<std::string> CheckField(const FieldCheck& check, std::string_view text);

// The first check that fails, with the field to focus; `text` gives a field's text by id.
struct FieldProblem {
    int id = 0;
    std::string message;
};
std::optional<FieldProblem> CheckFields(const std::vector<FieldCheck>& checks,
                                        const std::function<std::string(int)>& text);
