// The one check of a dialog field: an integer within its bounds, or a text within a CP932
// byte count (the size of the store's buffer that keeps it). A failing check gives one
// message naming the bounds; the dialog shows it, focuses the field and stays open.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct FieldCheck {
    enum class Kind { Integer, Text };
    int id = 0;
    Kind kind = Kind::Integer;
    long long lo = 0, hi = 0;  // Integer: the bounds, both included
    size_t maxBytes = 0;       // Text: CP932 bytes

    static FieldCheck Integer(int id, long long lo, long long hi) {
        return {id, Kind::Integer, lo, hi, 0};
    }
    static FieldCheck Text(int id, size_t maxBytes) { return {id, Kind::Text, 0, 0, maxBytes}; }
};

// A decimal integer with an optional sign, blanks around it allowed; nothing for anything else
// (an empty text, other characters, a value beyond 64 bits).
std::optional<long long> ParseInteger(std::string_view text);

// The message for a field that fails its check; nothing when it passes.
std::optional<std::string> CheckField(const FieldCheck& check, std::string_view text);
