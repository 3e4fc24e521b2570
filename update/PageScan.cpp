#include "update/PageScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pagescan {

namespace {

using detail::FoldAscii;

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether n bytes at a and b are equal, eight at a time: a marker is too short for a call to
// memcmp to pay.
inline bool SameBytes(const char* a, const char* b, size_t n) {
    uint64_t x, y;
    if (n < 8) {
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    for (size_t i = 0; i + 8 < n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    std::memcpy(&x, a + n - 8, 8);  // the last eight, overlapping the step before
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
}

inline bool MatchesAt(const char* p, std::string_view text) {
    // Pages spell their markers as the readers do: the exact compare settles most candidates.
    if (SameBytes(p, text.data(), text.size())) return true;
    for (size_t m = 0; m < text.size(); ++m) {
        if (FoldAscii(static_cast<unsigned char>(p[m])) !=
            FoldAscii(static_cast<unsigned char>(text[m]))) {
            return false;
        }
    }
    return true;
}

// An anchor byte as a scan compares it: a letter in either case (the byte with 0x20 set is
// the lower case letter), any other byte only itself.
struct Anchor {
    size_t offset;
    unsigned char value;    // folded
    unsigned char caseBit;  // 0x20 for a letter, else 0
};

inline Anchor AnchorOf(size_t offset, unsigned char c) {
    return {offset, c, static_cast<unsigned char>(c >= 'a' && c <= 'z' ? 0x20 : 0)};
}
inline Anchor FirstAnchor(const Needle& n) {
    return AnchorOf(n.First(), n.FirstByte());
}
inline Anchor SecondAnchor(const Needle& n) {
    return AnchorOf(n.Second(), n.SecondByte());
}

inline bool AnchorAt(const char* p, const Anchor& a) {
    return (static_cast<unsigned char>(p[a.offset]) | a.caseBit) == a.value;
}

// Each candidate start from i to last in turn.
size_t ScanEach(const char* data, size_t i, size_t last, const Needle& n) {
    const Anchor a = FirstAnchor(n), b = SecondAnchor(n);
    for (; i <= last; ++i) {
        if (AnchorAt(data + i, a) && AnchorAt(data + i, b) && MatchesAt(data + i, n.Text())) {
            return i;
        }
    }
    return kNoPos;
}

// memchr for the first anchor in each of its cases. Each case's next hit is kept until it is
// passed, so the scan stays linear.
size_t ScanPortable(const char* data, size_t i, size_t last, const Needle& n) {
    const size_t k = n.First();
    const Anchor a = FirstAnchor(n);
    const char cases[2] = {static_cast<char>(a.value),
                           static_cast<char>(a.caseBit ? a.value - 0x20 : a.value)};
    size_t next[2] = {0, kNoPos};
    bool valid[2] = {false, a.caseBit == 0};  // a non-letter has one case only
    while (i <= last) {
        for (int c = 0; c < 2; ++c) {
            if (valid[c] && (next[c] == kNoPos || next[c] >= i + k)) continue;
            const void* hit = std::memchr(data + i + k, cases[c], last - i + 1);
            next[c] = hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : kNoPos;
            valid[c] = true;
        }
        const size_t hit = std::min(next[0], next[1]);
        if (hit == kNoPos) return kNoPos;
        const size_t at = hit - k;
        if (MatchesAt(data + at, n.Text())) return at;
        i = at + 1;
    }
    return kNoPos;
}

#if defined(__x86_64__)
#define MIREL_SCAN_X86 1

// The vector kernels: a vector of candidate starts at a time, both anchors compared across it,
// the whole text only where both match. A load at i + offset stays inside the body: the
// candidates end at last, and an offset is below the text's length. Fold says whether an
// anchor is a letter, whose case bit is set before the compare; a kernel is instantiated for
// each pair, so a byte that is no letter costs one compare. Each ends with the next narrower
// one for the candidates too few for its vectors.

// The first candidate in mask (bit j: start i + j) where the text matches, or kNoPos.
inline size_t FirstMatch(const char* data, size_t i, uint64_t mask, std::string_view text) {
    for (; mask; mask &= mask - 1) {
        const size_t at = i + static_cast<size_t>(__builtin_ctzll(mask));
        if (MatchesAt(data + at, text)) return at;
    }
    return kNoPos;
}

template <bool FoldA, bool FoldB>
size_t Sse2(const char* data, size_t i, size_t last, const Needle& n) {
    const Anchor a = FirstAnchor(n), b = SecondAnchor(n);
    const __m128i va = _mm_set1_epi8(static_cast<char>(a.value));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b.value));
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i <= last && last - i >= 15; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + a.offset));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + b.offset));
        if constexpr (FoldA) x = _mm_or_si128(x, caseBit);
        if constexpr (FoldB) y = _mm_or_si128(y, caseBit);
        const __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq));
        if (mask == 0) continue;
        const size_t at = FirstMatch(data, i, mask, n.Text());
        if (at != kNoPos) return at;
    }
    return ScanEach(data, i, last, n);
}

template <bool FoldA, bool FoldB>
__attribute__((target("avx2"))) size_t Avx2(const char* data, size_t i, size_t last,
                                            const Needle& n) {
    const Anchor a = FirstAnchor(n), b = SecondAnchor(n);
    const __m256i va = _mm256_set1_epi8(static_cast<char>(a.value));
    const __m256i vb = _mm256_set1_epi8(static_cast<char>(b.value));
    const __m256i caseBit = _mm256_set1_epi8(0x20);
    for (; i <= last && last - i >= 31; i += 32) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + a.offset));
        __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + b.offset));
        if constexpr (FoldA) x = _mm256_or_si256(x, caseBit);
        if constexpr (FoldB) y = _mm256_or_si256(y, caseBit);
        const __m256i eq = _mm256_and_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(y, vb));
        const uint32_t mask = static_cast<uint32_t>(_mm256_movemask_epi8(eq));
        if (mask == 0) continue;
        const size_t at = FirstMatch(data, i, mask, n.Text());
        if (at != kNoPos) return at;
    }
    return Sse2<FoldA, FoldB>(data, i, last, n);
}

template <bool Fold>
__attribute__((target("avx512bw"))) inline uint64_t Avx512Eq(const char* p, __m512i v) {
    __m512i x = _mm512_loadu_si512(p);
    if constexpr (Fold) x = _mm512_or_si512(x, _mm512_set1_epi8(0x20));
    return _mm512_cmpeq_epi8_mask(x, v);
}

// Two vectors a step. The first anchor, the rarer, is looked at alone first: where it is
// missing from both vectors (most of a page), the second is not loaded.
template <bool FoldA, bool FoldB>
__attribute__((target("avx512bw"))) size_t Avx512(const char* data, size_t i, size_t last,
                                                  const Needle& n) {
    const Anchor a = FirstAnchor(n), b = SecondAnchor(n);
    const __m512i va = _mm512_set1_epi8(static_cast<char>(a.value));
    const __m512i vb = _mm512_set1_epi8(static_cast<char>(b.value));
    for (; i <= last && last - i >= 127; i += 128) {
        uint64_t lo = Avx512Eq<FoldA>(data + i + a.offset, va);
        uint64_t hi = Avx512Eq<FoldA>(data + i + 64 + a.offset, va);
        if ((lo | hi) == 0) continue;
        lo &= Avx512Eq<FoldB>(data + i + b.offset, vb);
        hi &= Avx512Eq<FoldB>(data + i + 64 + b.offset, vb);
        if ((lo | hi) == 0) continue;
        size_t at = FirstMatch(data, i, lo, n.Text());
        if (at == kNoPos) at = FirstMatch(data, i + 64, hi, n.Text());
        if (at != kNoPos) return at;
    }
    return Avx2<FoldA, FoldB>(data, i, last, n);
}
#endif

using detail::ScanFn;

// A kernel for each pair of anchor kinds, by Needle::FoldMask.
struct KernelSet {
    ScanFn byFold[4];
};

#ifdef MIREL_SCAN_X86
constexpr KernelSet kSse2 = {
    {Sse2<false, false>, Sse2<false, true>, Sse2<true, false>, Sse2<true, true>}};
constexpr KernelSet kAvx2 = {
    {Avx2<false, false>, Avx2<false, true>, Avx2<true, false>, Avx2<true, true>}};
constexpr KernelSet kAvx512 = {
    {Avx512<false, false>, Avx512<false, true>, Avx512<true, false>, Avx512<true, true>}};
#endif
constexpr KernelSet kPortable = {{ScanPortable, ScanPortable, ScanPortable, ScanPortable}};

const KernelSet& KernelsOf(ScanKernel kernel) {
    switch (kernel) {
        case ScanKernel::Portable:
            return kPortable;
#ifdef MIREL_SCAN_X86
        case ScanKernel::Sse2:
            return kSse2;
        case ScanKernel::Avx2:
            return kAvx2;
        case ScanKernel::Avx512:
            return kAvx512;
#else
        default:
            break;
#endif
    }
    return kPortable;
}

size_t Find(const KernelSet& kernels, std::string_view body, size_t start, const Needle& needle) {
    const std::string_view text = needle.Text();
    if (start > body.size()) return kNoPos;
    if (text.empty()) return start;
    if (text.size() > body.size() - start) return kNoPos;
    return detail::Scan(kernels.byFold, body, start, needle);
}

}  // namespace

bool HasScanKernel(ScanKernel kernel) {
    switch (kernel) {
        case ScanKernel::Portable:
            return true;
#ifdef MIREL_SCAN_X86
        case ScanKernel::Sse2:
            return true;
        case ScanKernel::Avx2:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
        case ScanKernel::Avx512:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx512bw");
#else
        default:
            break;
#endif
    }
    return false;
}

size_t FindTextWith(ScanKernel kernel, std::string_view body, size_t start, const Needle& text) {
    return Find(HasScanKernel(kernel) ? KernelsOf(kernel) : kPortable, body, start, text);
}

size_t FindText(std::string_view body, size_t start, std::string_view text) {
    return FindText(body, start, Needle(text));
}

const ScanFn* detail::BestKernels() {
    for (ScanKernel k : {ScanKernel::Avx512, ScanKernel::Avx2, ScanKernel::Sse2}) {
        if (HasScanKernel(k)) return KernelsOf(k).byFold;
    }
    return kPortable.byFold;
}

size_t SkipTagEnd(std::string_view body, size_t pos) {
    if (pos >= body.size()) return kNoPos;
    for (size_t i = pos; i < body.size(); ++i) {
        if (body[i] == '>') return i + 1;
        if (body[i] == '<') return kNoPos;
    }
    return kNoPos;
}

std::string_view MarketSuffix(int market, std::string_view code) {
    if (code == "1001") return ".o";
    static constexpr const char* kSuffix[] = {"",   ".t", ".t", ".o", ".o", ".t", ".n", ".n",
                                              ".t", ".j", ".t", ".f", ".s", "",   "",   ""};
    if (market < 0 || market >= static_cast<int>(sizeof kSuffix / sizeof kSuffix[0])) return "";
    return kSuffix[market];
}

std::string PathSegment(std::string_view symbol) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(symbol.size() + 4);
    for (size_t i = 0; i < symbol.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(symbol[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        const bool escape =
            c == '%' && i + 2 < symbol.size() && IsHex(symbol[i + 1]) && IsHex(symbol[i + 2]);
        if (plain || escape) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace pagescan
