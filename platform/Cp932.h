// Shift-JIS (code page 932) at the edge of the program. Inside, every text is UTF-8; the
// data files are CP932. Byte limits of texts are CP932 byte counts, cuts fall on whole
// characters, and byte-order comparisons compare the CP932 forms. The conversions throw
// std::runtime_error when the system has no CP932 converter at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// A character CP932 cannot hold becomes "?", one per character, as does each byte that is not
// UTF-8; no character is dropped.
std::string Utf8ToCp932(std::string_view utf8);

// nullopt when the bytes are not valid CP932 (a malformed line of a data file).
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

// True when the bytes are valid CP932: exactly when Cp932ToUtf8 gives a text. Answered from a
// table of the converter's own answers, so that a check costs a look-up per byte; the table's
// rows are filled as their lead bytes are first met (any thread may check).
bool IsCp932(std::string_view cp932);

// Number of bytes of the text in CP932 (without a terminator).
size_t Cp932Length(std::string_view utf8);

// Cp932Length(utf8) <= maxBytes. Most texts are answered without converting them: no
// character takes more than two bytes, so a text of few enough characters fits.
bool Cp932Fits(std::string_view utf8, size_t maxBytes);

// The longest prefix of whole characters whose CP932 form has at most maxBytes bytes.
std::string Cp932Cut(std::string_view utf8, size_t maxBytes);

// <0, 0, >0 as the CP932 forms compare byte by byte (unsigned).
int Cp932Compare(std::string_view a, std::string_view b);

// Length in bytes of the UTF-8 character starting with lead byte c (1 for a stray byte).
size_t Utf8CharLength(unsigned char c);

// True when the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

}  // namespace plat
