#include "platform/Cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace plat {

namespace {

// One pair of descriptors per thread: opening a descriptor costs far more than a short
// conversion, and a descriptor must not be shared between threads.
class Converters {
public:
    // Without the converter every Japanese text would turn into "?" when a file is saved:
    // fail loudly instead.
    Converters()
        : toCp932_(iconv_open("CP932", "UTF-8")), fromCp932_(iconv_open("UTF-8", "CP932")) {
        if (toCp932_ == Invalid() || fromCp932_ == Invalid()) {
            Close();
            throw std::runtime_error("the system's iconv has no CP932 converter");
        }
    }
    ~Converters() { Close(); }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    iconv_t ToCp932() { return Reset(toCp932_); }
    iconv_t FromCp932() { return Reset(fromCp932_); }

    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }

private:
    static iconv_t Reset(iconv_t cd) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return cd;
    }
    void Close() {
        if (toCp932_ != Invalid()) iconv_close(toCp932_);
        if (fromCp932_ != Invalid()) iconv_close(fromCp932_);
    }
    iconv_t toCp932_;
    iconv_t fromCp932_;
};

Converters& ThreadConverters() {
    thread_local Converters converters;
    return converters;
}

bool IsAscii(std::string_view s) {
    // Eight bytes at a time: the texts are mostly short, but names and lines can be long.
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ULL) return false;
    }
    for (; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) & 0x80) return false;
    }
    return true;
}

// Length of the well-formed UTF-8 character at s[pos], or 0 when the bytes there are not one.
size_t ValidCharLength(std::string_view s, size_t pos) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const size_t left = s.size() - pos;
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    const size_t n = Utf8CharLength(c);
    if (n == 1 || n > left) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
    }
    // Reject overlong forms, surrogates and code points above U+10FFFF.
    if (n == 2 && c < 0xC2) return 0;
    if (n == 3) {
        if (c == 0xE0 && b(1) < 0xA0) return 0;
        if (c == 0xED && b(1) >= 0xA0) return 0;
    }
    if (n == 4) {
        if (c == 0xF0 && b(1) < 0x90) return 0;
        if (c == 0xF4 && b(1) >= 0x90) return 0;
        if (c > 0xF4) return 0;
    }
    return n;
}

// Converts a run without four-byte characters and hands each converted piece to
// sink(const char*, size_t). A character CP932 cannot hold, and a byte that is not UTF-8,
// become "?".
template <typename Sink>
void ConvertRun(std::string_view utf8, Sink& sink) {
    iconv_t cd = ThreadConverters().ToCp932();
    char buf[1024];
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* out = buf;
        size_t outLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int err = errno;
        if (out != buf) sink(buf, static_cast<size_t>(out - buf));
        if (r != static_cast<size_t>(-1)) break;
        if (err == E2BIG) continue;
        // EILSEQ (unmappable or malformed) or EINVAL (cut off at the end): one "?" for the
        // character, or for the single stray byte when it is not a character at all.
        const size_t pos = static_cast<size_t>(in - utf8.data());
        size_t skip = ValidCharLength(utf8, pos);
        if (skip == 0) skip = 1;
        sink("?", 1);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

// Converts UTF-8 to CP932 and hands each converted piece to sink(const char*, size_t).
// CP932 holds no character beyond U+FFFF, yet iconv drops some of them without an error
// (the tag characters U+E0000..U+E007F), which would make two texts compare equal whose
// written forms differ: every four-byte character becomes "?" before iconv sees it.
template <typename Sink>
void EncodeCp932(std::string_view utf8, Sink&& sink) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        // A byte from 0xF0 is never inside a character, so the run before it ends on a
        // character boundary (or in a stray byte, which the run turns into "?").
        size_t end = pos;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0xF0) ++end;
        if (end > pos) ConvertRun(utf8.substr(pos, end - pos), sink);
        if (end == utf8.size()) break;
        const size_t n = ValidCharLength(utf8, end);
        sink("?", 1);
        pos = end + (n == 0 ? 1 : n);
    }
}

// CP932 length of one whole UTF-8 character.
size_t CharCp932Length(std::string_view ch) {
    if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) return 1;
    // Half-width katakana U+FF61..U+FF9F take one byte; a shortcut for the common case.
    if (ch.size() == 3 && static_cast<unsigned char>(ch[0]) == 0xEF) {
        const unsigned cp = ((ch[1] & 0x3F) << 6) | (ch[2] & 0x3F);
        if (cp >= 0xF61 && cp <= 0xF9F) return 1;
    }
    size_t n = 0;
    EncodeCp932(ch, [&](const char*, size_t len) { n += len; });
    return n;
}

// The CP932 form of the one character at s[pos].
struct CharForm {
    unsigned char bytes[4];
    size_t length;    // bytes of the CP932 form
    size_t consumed;  // bytes of the UTF-8 input
};

CharForm EncodeChar(std::string_view s, size_t pos) {
    CharForm f{{'?', 0, 0, 0}, 1, 1};
    const size_t n = ValidCharLength(s, pos);
    if (n == 0) return f;  // a stray byte is written as "?"
    f.consumed = n;
    if (n == 1) {
        f.bytes[0] = static_cast<unsigned char>(s[pos]);
        return f;
    }
    f.length = 0;
    EncodeCp932(s.substr(pos, n), [&](const char* p, size_t len) {
        for (size_t k = 0; k < len && f.length < sizeof f.bytes; ++k) {
            f.bytes[f.length++] = static_cast<unsigned char>(p[k]);
        }
    });
    return f;
}

}  // namespace

size_t Utf8CharLength(unsigned char c) {
    if (c >= 0xC0 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF7) return 4;
    return 1;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t n = ValidCharLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8ToCp932(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    // ASCII is the same in both: only the runs of other bytes (whole characters, since no byte
    // of a multi-byte character is ASCII) go through the converter.
    const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    auto pos = utf8.begin();
    while (pos != utf8.end()) {
        const auto other = std::find_if_not(pos, utf8.end(), isAscii);
        out.append(pos, other);
        const auto ascii = std::find_if(other, utf8.end(), isAscii);
        if (other != ascii) {
            EncodeCp932(std::string_view(&*other, static_cast<size_t>(ascii - other)),
                        [&](const char* p, size_t n) { out.append(p, n); });
        }
        pos = ascii;
    }
    return out;
}

namespace {

// The converter's own answers, character by character, so that a text is decoded and checked
// with a look-up per byte instead of a converter call per text (the master alone is 4,000
// lines at every start). CP932 keeps no state between characters, so a text decodes to its
// characters' decodings one after the other, and fails when one of them fails. A byte alone
// is a character, a lead byte (the converter asks for more) or neither; a pair after a lead
// byte is asked when it is first met, by any thread (each writes the same answer).
class Cp932Chars {
public:
    static Cp932Chars& Get() {
        static Cp932Chars chars;
        return chars;
    }

    // Writes the text's UTF-8 form from out on (room for three bytes a byte of the text) and
    // its length to written; false when the text does not decode. Without out, only checks.
    bool Decode(std::string_view s, char* out, size_t* written = nullptr) {
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        const auto* const end = p + s.size();
        char* o = out;
        while (p != end) {
            uint32_t form;
            if (*p < 0x80) {
                // A run of ASCII, eight bytes at a time while it lasts (the out room holds
                // three bytes a byte, so a word always fits).
                for (uint64_t w; end - p >= 8; p += 8) {
                    std::memcpy(&w, p, 8);
                    if (w & 0x8080808080808080ULL) break;
                    if (out) {
                        std::memcpy(o, &w, 8);
                        o += 8;
                    }
                }
                for (; p != end && *p < 0x80; ++p)
                    if (out) *o++ = static_cast<char>(*p);
                continue;
            }
            if (singles_[*p] != kLead) {
                form = singles_[*p];
                ++p;
            } else {
                if (end - p < 2) return false;  // a lead byte cut off at the end
                form = Pair(p[0], p[1]);
                p += 2;
            }
            if (form == kInvalid) return false;
            if (out) {
                // The packed bytes, first byte highest; a shorter form is shifted up to it.
                const size_t n = form >> 24;
                const uint32_t bytes = form << (8 * (4 - n));
                o[0] = static_cast<char>(bytes >> 24);
                o[1] = static_cast<char>(bytes >> 16);
                o[2] = static_cast<char>(bytes >> 8);
                o += n;
            }
        }
        if (written) *written = static_cast<size_t>(o - out);
        return true;
    }

private:
    // A character's UTF-8 form packed as length << 24 | bytes (at most three: CP932 holds
    // nothing beyond U+FFFF), or one of these.
    static constexpr uint32_t kUnasked = 0, kInvalid = 1, kLead = 2;

    Cp932Chars() {
        for (int b = 0; b < 256; ++b) {
            // ASCII is taken as it is, as the converter takes it (checked by the tests).
            const unsigned char byte = static_cast<unsigned char>(b);
            singles_[byte] = b < 0x80 ? (1u << 24 | byte) : Ask(&byte, 1);
        }
    }

    // What the converter makes of the bytes as one character: its packed form, kLead when it
    // asks for more, kInvalid otherwise (also for anything that is not one character of at
    // most three UTF-8 bytes, which CP932 has none of).
    static uint32_t Ask(const unsigned char* bytes, size_t n) {
        iconv_t cd = ThreadConverters().FromCp932();
        unsigned char out[16];
        char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
        size_t inLeft = n;
        char* o = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1))
            return errno == EINVAL && n == 1 ? kLead : kInvalid;
        const size_t length = sizeof out - outLeft;
        if (length < 1 || length > 3 || Utf8CharLength(out[0]) != length) return kInvalid;
        uint32_t form = static_cast<uint32_t>(length) << 24;
        for (size_t i = 0; i < length; ++i) form |= uint32_t{out[i]} << (8 * (length - 1 - i));
        return form;
    }

    static uint32_t Pair(unsigned char lead, unsigned char trail) {
        std::atomic<uint32_t>& slot = pairs_[size_t{lead} << 8 | trail];
        uint32_t form = slot.load(std::memory_order_relaxed);
        if (form == kUnasked) {
            const unsigned char pair[2] = {lead, trail};
            form = Ask(pair, 2);
            slot.store(form, std::memory_order_relaxed);
        }
        return form;
    }

    // Indexed by lead << 8 | trail; only the rows of lead bytes are ever written. Zero
    // (kUnasked) before the program runs: no page of it is touched until a pair is met.
    static std::array<std::atomic<uint32_t>, 65536> pairs_;

    std::array<uint32_t, 256> singles_{};
};

std::array<std::atomic<uint32_t>, 65536> Cp932Chars::pairs_;

}  // namespace

bool IsCp932(std::string_view cp932) {
    if (IsAscii(cp932)) return true;
    return Cp932Chars::Get().Decode(cp932, nullptr);
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    if (IsAscii(cp932)) return std::string(cp932);
    // A CP932 character of one or two bytes takes at most three bytes in UTF-8. A short text
    // (every line of the master) is decoded on the stack and copied out at its length.
    size_t written = 0;
    constexpr size_t kShort = 256;
    if (cp932.size() <= kShort) {
        char room[kShort * 3];
        if (!Cp932Chars::Get().Decode(cp932, room, &written)) return std::nullopt;
        return std::string(room, written);
    }
    std::string out(cp932.size() * 3, '\0');
    if (!Cp932Chars::Get().Decode(cp932, out.data(), &written)) return std::nullopt;
    out.resize(written);
    return out;
}

size_t Cp932Length(std::string_view utf8) {
    if (IsAscii(utf8)) return utf8.size();
    size_t n = 0;
    EncodeCp932(utf8, [&](const char*, size_t len) { n += len; });
    return n;
}

bool Cp932Fits(std::string_view utf8, size_t maxBytes) {
    // No character takes more bytes in CP932 than in UTF-8, and a stray byte becomes one "?".
    if (utf8.size() <= maxBytes) return true;
    // A closer bound: one byte for ASCII, for a byte that is no character and for a character
    // beyond U+FFFF (each written as "?"), at most two for any other character.
    size_t bound = 0;
    for (size_t pos = 0; pos < utf8.size() && bound <= maxBytes;) {
        const size_t n = ValidCharLength(utf8, pos);
        bound += n == 2 || n == 3 ? 2 : 1;
        pos += n == 0 ? 1 : n;
    }
    return bound <= maxBytes || Cp932Length(utf8) <= maxBytes;
}

std::string Cp932Cut(std::string_view utf8, size_t maxBytes) {
    if (IsAscii(utf8)) return std::string(utf8.substr(0, std::min(maxBytes, utf8.size())));
    // Most texts fit their field.
    if (Cp932Fits(utf8, maxBytes)) return std::string(utf8);
    size_t used = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t n = ValidCharLength(utf8, pos);
        if (n == 0) n = 1;  // a stray byte is written as one "?"
        const size_t len = n == 1 ? 1 : CharCp932Length(utf8.substr(pos, n));
        if (used + len > maxBytes) break;
        used += len;
        pos += n;
    }
    return std::string(utf8.substr(0, pos));
}

int Cp932Compare(std::string_view a, std::string_view b) {
    // A common prefix of whole characters converts to a common prefix: skip it.
    size_t common = 0;
    const size_t limit = std::min(a.size(), b.size());
    while (common < limit && a[common] == b[common]) ++common;
    // Back up to the start of the character the texts differ in.
    const auto midChar = [](std::string_view s, size_t i) {
        return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
    };
    while (common > 0 && (midChar(a, common) || midChar(b, common))) --common;
    // Compare character by character from there. In CP932 a single-byte character is never
    // the start of a double-byte one (their byte ranges are apart), so the first character
    // whose forms differ decides.
    size_t i = common, j = common;
    while (i < a.size() && j < b.size()) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {
            if (ca != cb) return ca < cb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        CharForm fa = EncodeChar(a, i);
        CharForm fb = EncodeChar(b, j);
        const int c = std::memcmp(fa.bytes, fb.bytes, std::min(fa.length, fb.length));
        if (c != 0) return c < 0 ? -1 : 1;
        if (fa.length != fb.length) return fa.length < fb.length ? -1 : 1;
        i += fa.consumed;
        j += fb.consumed;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace plat
