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

bool MatchesAt(const char* p, std::string_view text) {
    // Pages spell their markers as the readers do: the exact compare settles most candidates.
    if (std::memcmp(p, text.data(), text.size()) == 0) return true;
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

Anchor AnchorOf(const Needle& n, size_t offset) {
    const unsigned char c = FoldAscii(static_cast<unsigned char>(n.Text()[offset]));
    return {offset, c, static_cast<unsigned char>(c >= 'a' && c <= 'z' ? 0x20 : 0)};
}

bool AnchorAt(const char* p, const Anchor& a) {
    return (static_cast<unsigned char>(p[a.offset]) | a.caseBit) == a.value;
}

// Each candidate start from i to last in turn.
size_t ScanEach(const char* data, size_t i, size_t last, const Needle& n) {
    const Anchor a = AnchorOf(n, n.First()), b = AnchorOf(n, n.Second());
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
    const Anchor a = AnchorOf(n, k);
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
// each pair, so a byte that is no letter costs one compare.

template <bool FoldA, bool FoldB>
size_t Sse2(const char* data, size_t i, size_t last, const Needle& n) {
    const Anchor a = AnchorOf(n, n.First()), b = AnchorOf(n, n.Second());
    const __m128i va = _mm_set1_epi8(static_cast<char>(a.value));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b.value));
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i <= last && last - i >= 15; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + a.offset));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + b.offset));
        if constexpr (FoldA) x = _mm_or_si128(x, caseBit);
        if constexpr (FoldB) y = _mm_or_si128(y, caseBit);
        const __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb));
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq)); mask; mask &= mask - 1) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            if (MatchesAt(data + at, n.Text())) return at;
        }
    }
    return ScanEach(data, i, last, n);
}

template <bool FoldA, bool FoldB>
__attribute__((target("avx2"))) inline __m256i Avx2Hits(const char* p, const Anchor& a,
                                                        const Anchor& b) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + a.offset));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + b.offset));
    if constexpr (FoldA) x = _mm256_or_si256(x, _mm256_set1_epi8(0x20));
    if constexpr (FoldB) y = _mm256_or_si256(y, _mm256_set1_epi8(0x20));
    return _mm256_and_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(a.value))),
                            _mm256_cmpeq_epi8(y, _mm256_set1_epi8(static_cast<char>(b.value))));
}

// The first step from i whose vector holds a candidate, or the first step past the vectors.
// Verifying a candidate calls out; kept out of this loop, the anchors stay in registers.
template <bool FoldA, bool FoldB>
__attribute__((target("avx2"))) size_t Avx2Step(const char* data, size_t i, size_t last,
                                                const Anchor& a, const Anchor& b, uint64_t& mask) {
    const Anchor x = a, y = b;  // copies: the writes to mask may not alias them
    for (; i <= last && last - i >= 63; i += 64) {
        const __m256i lo = Avx2Hits<FoldA, FoldB>(data + i, x, y);
        const __m256i hi = Avx2Hits<FoldA, FoldB>(data + i + 32, x, y);
        const __m256i any = _mm256_or_si256(lo, hi);
        if (_mm256_testz_si256(any, any)) continue;
        mask = static_cast<uint32_t>(_mm256_movemask_epi8(lo)) |
               uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(hi))} << 32;
        return i;
    }
    mask = 0;
    return i;
}

template <bool FoldA, bool FoldB>
size_t Avx2(const char* data, size_t i, size_t last, const Needle& n) {
    const Anchor a = AnchorOf(n, n.First()), b = AnchorOf(n, n.Second());
    for (uint64_t mask;; i += 64) {
        i = Avx2Step<FoldA, FoldB>(data, i, last, a, b, mask);
        if (!mask) break;
        for (; mask; mask &= mask - 1) {
            const size_t at = i + static_cast<size_t>(__builtin_ctzll(mask));
            if (MatchesAt(data + at, n.Text())) return at;
        }
    }
    return Sse2<FoldA, FoldB>(data, i, last, n);
}

template <bool FoldA, bool FoldB>
__attribute__((target("avx512bw"))) inline uint64_t Avx512Hits(const char* p, const Anchor& a,
                                                               const Anchor& b) {
    __m512i x = _mm512_loadu_si512(p + a.offset);
    __m512i y = _mm512_loadu_si512(p + b.offset);
    if constexpr (FoldA) x = _mm512_or_si512(x, _mm512_set1_epi8(0x20));
    if constexpr (FoldB) y = _mm512_or_si512(y, _mm512_set1_epi8(0x20));
    return _mm512_mask_cmpeq_epi8_mask(
        _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(static_cast<char>(a.value))), y,
        _mm512_set1_epi8(static_cast<char>(b.value)));
}

// As Avx2Step, 128 candidates a step; the hits of its two halves in lo and hi.
template <bool FoldA, bool FoldB>
__attribute__((target("avx512bw"))) size_t Avx512Step(const char* data, size_t i, size_t last,
                                                      const Anchor& a, const Anchor& b,
                                                      uint64_t& lo, uint64_t& hi) {
    const Anchor x = a, y = b;  // copies: the writes to lo and hi may not alias them
    for (; i <= last && last - i >= 127; i += 128) {
        const uint64_t l = Avx512Hits<FoldA, FoldB>(data + i, x, y);
        const uint64_t h = Avx512Hits<FoldA, FoldB>(data + i + 64, x, y);
        if (l | h) {
            lo = l;
            hi = h;
            return i;
        }
    }
    lo = hi = 0;
    return i;
}

template <bool FoldA, bool FoldB>
size_t Avx512(const char* data, size_t i, size_t last, const Needle& n) {
    const Anchor a = AnchorOf(n, n.First()), b = AnchorOf(n, n.Second());
    for (uint64_t lo, hi;; i += 128) {
        i = Avx512Step<FoldA, FoldB>(data, i, last, a, b, lo, hi);
        if (!(lo | hi)) break;
        for (; lo; lo &= lo - 1) {
            const size_t at = i + static_cast<size_t>(__builtin_ctzll(lo));
            if (MatchesAt(data + at, n.Text())) return at;
        }
        for (; hi; hi &= hi - 1) {
            const size_t at = i + 64 + static_cast<size_t>(__builtin_ctzll(hi));
            if (MatchesAt(data + at, n.Text())) return at;
        }
    }
    return Avx2<FoldA, FoldB>(data, i, last, n);
}

#endif

using ScanFn = size_t (*)(const char*, size_t, size_t, const Needle&);

// A kernel for each pair of anchor kinds, by Needle::FoldMask.
struct KernelSet {
    ScanFn byFold[4];
};

#ifdef MIREL_SCAN_X86
template <template <bool, bool> class K>
constexpr KernelSet SetOf() {
    return {{K<false, false>::Run, K<false, true>::Run, K<true, false>::Run, K<true, true>::Run}};
}
#define MIREL_KERNEL(Name, Fn)                                                  \
    template <bool A, bool B>                                                   \
    struct Name {                                                               \
        static size_t Run(const char* d, size_t i, size_t l, const Needle& n) { \
            return Fn<A, B>(d, i, l, n);                                        \
        }                                                                       \
    };
MIREL_KERNEL(Sse2Kernel, Sse2)
MIREL_KERNEL(Avx2Kernel, Avx2)
MIREL_KERNEL(Avx512Kernel, Avx512)
#undef MIREL_KERNEL
constexpr KernelSet kSse2 = SetOf<Sse2Kernel>();
constexpr KernelSet kAvx2 = SetOf<Avx2Kernel>();
constexpr KernelSet kAvx512 = SetOf<Avx512Kernel>();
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

const KernelSet& BestKernels() {
    static const KernelSet& best = [&]() -> const KernelSet& {
        for (ScanKernel k : {ScanKernel::Avx512, ScanKernel::Avx2, ScanKernel::Sse2}) {
            if (HasScanKernel(k)) return KernelsOf(k);
        }
        return kPortable;
    }();
    return best;
}

size_t Find(const KernelSet& kernels, std::string_view body, size_t start, const Needle& needle) {
    const std::string_view text = needle.Text();
    if (start > body.size()) return kNoPos;
    if (text.empty()) return start;
    if (text.size() > body.size() - start) return kNoPos;
    const size_t at =
        kernels.byFold[needle.FoldMask()](body.data(), start, body.size() - text.size(), needle);
    return at == kNoPos ? kNoPos : at + text.size();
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

size_t FindText(std::string_view body, size_t start, const Needle& text) {
    return Find(BestKernels(), body, start, text);
}

size_t FindText(std::string_view body, size_t start, std::string_view text) {
    return Find(BestKernels(), body, start, Needle(text));
}

size_t SkipTagEnd(std::string_view body, size_t pos) {
    if (pos >= body.size()) return kNoPos;
    for (size_t i = pos; i < body.size(); ++i) {
        if (body[i] == '>') return i + 1;
        if (body[i] == '<') return kNoPos;
    }
    return kNoPos;
}

bool ReadValue(std::string_view body, size_t pos, std::string_view& value) {
    if (pos >= body.size()) return false;
    const size_t room = std::min(body.size() - pos, kMaxValueBytes + 1);
    const void* lt = std::memchr(body.data() + pos, '<', room);
    if (!lt) return false;
    value = body.substr(pos, static_cast<const char*>(lt) - (body.data() + pos));
    return true;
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
