#include "data/money/Fees.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <optional>

#include "data/common/Helpers.h"
#include "platform/Cp932.h"

namespace {

// amount x rate / 1 000 000 truncated toward zero, without an intermediate overflow; a result
// beyond the 64-bit range is held at its limit.
int64_t ScaleByPpm(int64_t amount, int rate) {
    constexpr int64_t kPpm = 1000000;
    const int64_t q = amount / kPpm, r = amount % kPpm;
    const int64_t part = r * rate / kPpm;  // |r x rate| < 2^52
    // |q| < 2^44 and |rate| <= 2^31: only absurd rows pass 2^63, in the product or in the sum.
    // Same signs, so the sum of truncations is the truncated sum.
    return SaturatingAdd(SaturatingMul(q, rate), part);
}

// Reads the number texts of a plan file as the C "%i" conversion does: white space skipped, an
// optional sign, then a hexadecimal ("0x"), octal (leading "0") or decimal number.
class FeeReader {
public:
    explicit FeeReader(std::string_view text) : s_(text) {}

    size_t Pos() const { return pos_; }
    void Seek(size_t pos) { pos_ = pos; }

    void SkipSpace() {
        while (pos_ < s_.size() && IsCSpace(s_[pos_])) ++pos_;
    }

    // The next integer, or nullopt (position unspecified) when none starts here or it does not
    // fit an int.
    std::optional<int> ReadInt() {
        SkipSpace();
        int64_t value = 0;
        if (!ScanCInteger(s_, pos_, value)) return std::nullopt;
        // A number beyond the int range is no plan value: it ends the reading like text does.
        if (value < INT_MIN || value > INT_MAX) return std::nullopt;
        return static_cast<int>(value);
    }

    // Skips one word of non-space characters (the "%s" of the title line); false when none.
    bool SkipWord() {
        SkipSpace();
        const size_t start = pos_;
        while (pos_ < s_.size() && !IsCSpace(s_[pos_])) ++pos_;
        return pos_ != start;
    }

    // Moves past the end of the current line.
    void SkipLine() {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
        if (pos_ < s_.size()) ++pos_;
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

// The plan name of a path: the file name without folder and extension, at most 31 bytes.
std::string NameFromPath(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.rfind('.');
    if (dot != std::string::npos) file.resize(dot);
    return plat::Cp932Cut(file, CFees::kMaxNameBytes);
}

}  // namespace

int CFee::Compute(int64_t amount) const {
    if (upper != -1 && amount > upper) return -1;
    if (lower != -1 && amount <= lower) return -1;
    const int64_t scaled = rate != 0 ? ScaleByPpm(amount, rate) : 0;
    // No broker charges billions of yen; keep an absurd row from wrapping.
    return ClampToInt(SaturatingAdd(scaled, fixed));
}

CFees::CFees(const std::string& path) : path_(path), name_(NameFromPath(path)) {}

bool CFees::AddBracket(int rate, int fixed, int upper, int lower) {
    if (upper == -1 && lower == -1) {
        maximum_ = fixed;
    } else if (upper == 0 && lower == 0) {
        minimum_ = fixed;
    } else {
        brackets_.emplace_back(rate, fixed, upper, lower);
    }
    return true;
}

void CFees::LoadBuiltIn() {
    std::lock_guard<std::mutex> lock(loadLock_);
    brackets_.clear();
    minimum_ = 2500;
    AddBracket(11500, 0, 1000000, 0);
    AddBracket(9000, 2500, 5000000, 1000000);
    AddBracket(7000, 12500, 10000000, 5000000);
    AddBracket(5750, 25000, 30000000, 10000000);
    AddBracket(3750, 85000, 50000000, 30000000);
    AddBracket(0, 272500, -1, 50000000);
    name_ = "旧手数料";
    builtIn_ = true;
    loaded_.store(true, std::memory_order_release);
}

void CFees::ParseFeeText(std::string_view text) {
    FeeReader in(text);
    // An optional first line holding the address of the broker's fee page.
    if (!text.empty() && text[0] == 'h') in.SkipLine();
    // An optional title line: -1, a tab and a title word.
    const size_t rows = in.Pos();
    std::optional<int> title = in.ReadInt();
    if (title && *title == -1) {
        in.SkipWord();
    } else {
        in.Seek(rows);
    }
    for (;;) {
        int v[4];
        for (int& x : v) {
            std::optional<int> n = in.ReadInt();
            if (!n) return;
            x = *n;
        }
        AddBracket(v[0], v[1], v[2], v[3]);
    }
}

bool CFees::LoadFile() {
    // The file is read as bytes: only the numbers and the white space between them matter,
    // so an address or title line in another encoding (a plan saved as UTF-8) is skipped like
    // any other word instead of losing the rows after it.
    std::ifstream in(path_, std::ios::binary);
    if (!in) return false;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return false;
    brackets_.clear();
    ParseFeeText(bytes);
    return true;
}

void CFees::EnsureLoaded() {
    if (loaded_.load(std::memory_order_acquire) || path_.empty()) return;
    std::lock_guard<std::mutex> lock(loadLock_);
    if (loaded_.load(std::memory_order_relaxed)) return;
    if (LoadFile()) loaded_.store(true, std::memory_order_release);
}

int CFees::GetFee(int64_t amount) {
    EnsureLoaded();
    if (amount == 0) return 0;
    // A file that could not be read: no brackets (and none are touched while another thread
    // may be reading it right now).
    if (!path_.empty() && !IsLoaded()) return kNoFee;
    for (const CFee& bracket : brackets_) {
        const int fee = bracket.Compute(amount);
        if (fee == -1) continue;
        if (maximum_ != 0 && fee > maximum_) return maximum_;
        if (minimum_ != 0 && fee < minimum_) return minimum_;
        return fee;
    }
    return kNoFee;
}

CFees& BuiltInFees() {
    // Filled on first use, once: a snapshot made before the set of plans is loaded already
    // prices with it, and no later load rewrites brackets another thread may be reading.
    static CFees builtIn;
    [[maybe_unused]] static const bool filled = (builtIn.LoadBuiltIn(), true);
    return builtIn;
}
