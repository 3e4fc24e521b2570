/*
 * Turns the loaded bars of a CGraph into what the chart draws: adjusted prices, averages,
 * oscillators, bands, position values, texts and axis limits. FinishSeries drives it and rewrites
 * the bars onto the adjusted scale before anything is derived from them. The steps pass results on
 * through the object's members, so their order matters: position values feed the extremes, and the
 * axes need both the overlay range from the technical step and the extremes. Loaded bars sit at
 * the right end of the slots, and a close of 0 marks a slot without a price.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "chart/core/Graph.h"
#include "data/common/Helpers.h"
#include "data/stock/Stock.h"

namespace {

int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

// The integer square root of a non-negative value, truncated.
int64_t ISqrt(int64_t v) {
    if (v <= 0) return 0;
    // A double holds 53 bits exactly, so for larger values the floating root can land beside the
    // true one; the two loops step it down or up until r * r <= v < (r + 1) * (r + 1).
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// Both values are passed whatever the format asks for; printf ignores surplus arguments, so a
// format with one conversion takes 0 as filler. Text beyond 63 characters is cut.
std::string Format(const char* format, int64_t a, int64_t b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(a),
                  static_cast<long long>(b));
    return buffer;
}

// Whole units with separators; the hundredths of a value cut to one ("%.1d") or two decimals.
std::string Whole(int64_t v) {
    return SignedThousandsText(v);
}
// The digit is cut, not rounded: 12378 gives "123" and 78 / 10 = 7, so "123.7".
std::string OneDecimal(int64_t v) {
    return SignedThousandsText(v / 100) + Format(".%.1lld", (Abs64(v) % 100) / 10, 0);
}
// The precision in the format keeps a leading zero: 12305 gives "123.05".
std::string TwoDecimals(int64_t v) {
    return SignedThousandsText(v / 100) + Format(".%.2lld", Abs64(v) % 100, 0);
}

// A ratio in 1/10 000 as percent with one decimal, after a sign text.
std::string Percent1(const char* sign, int64_t r) {
    // Expects r >= 0, since the sign comes only from the text: "+" with 1234 gives "+12.3%".
    return sign + Format("%lld.%.1lld%%", r / 100, (r % 100) / 10);
}

// Price windows: sums and counts of the non-zero closes up to each slot, so that the mean of
// any window is two differences.
struct CloseSums {
    int64_t sum[kGraphSlots + 1];
    int count[kGraphSlots + 1];
    // Entry i + 1 covers slots 0 to i, hence the arrays one longer than the slots; slots must not
    // exceed kGraphSlots.
    explicit CloseSums(const int* close, int slots) {
        sum[0] = 0;
        count[0] = 0;
        for (int i = 0; i < slots; ++i) {
            sum[i + 1] = sum[i] + close[i];
            count[i + 1] = count[i] + (close[i] != 0);
        }
    }
    // The rounded mean of the non-zero closes of slots i - length + 1 .. i; 0 when none.
    int Mean(int i, int length) const {
        // Needs length <= i + 1, or the index falls below 0. Empty slots shrink the divisor:
        // closes 100, 0, 200 give 300 / 2 = 150.
        const int n = count[i + 1] - count[i + 1 - length];
        if (n == 0) return 0;
        return static_cast<int>(DivRound64(sum[i + 1] - sum[i + 1 - length], n, true));
    }
};

}  // namespace

void CGraph::FinishSeries() {
    if (loadedBars <= 0) return;
    // Set before the steps below, which read the unit, market and code from it.
    view_ = ViewStock();
    const int first = barCount - loadedBars;
    for (int i = std::max(0, first); i < barCount; ++i) {
        if (barDivRate[i] == 100) continue;
        const int divide = barDivide[i];
        const int close = barClose[i];
        // Without the adjusted close, or a close to scale from, the bar stays as stored.
        if (divide == 0 || close == 0) continue;
        // Tested before the open is rescaled, because it compares the buy price with the stored
        // open. Such a holding has no share count and merely follows the bar's open.
        const bool defaultHolding = posShares == 0 && posBuyIndex == i && posBuyPrice == barOpen[i];
        // Prices are scaled by divide / close and volume by the inverse. With close 1000 and
        // divide 500 the rate becomes 200, an open of 1020 becomes 510, and a volume of 3000
        // becomes 6000.
        barDivRate[i] = DivRound(int64_t{close} * 100, divide, true);
        barOpen[i] = DivRound(int64_t{barOpen[i]} * divide, close, true);
        barHigh[i] = DivRound(int64_t{barHigh[i]} * divide, close, true);
        barLow[i] = DivRound(int64_t{barLow[i]} * divide, close, true);
        if (defaultHolding) {
            // Moves the buy price and amount along with the open, so that the gain is measured on
            // the same scale as the closes.
            posBuyPrice = barOpen[i];
            posAmount = int64_t{barOpen[i]} * (view_.equity ? view_.unit : 1);
        }
        barVolume[i] = DivRound64(barVolume[i] * close, divide, true);
        barClose[i] = divide;
    }
    // Runs after the whole loop, since a slot's value can depend on the close at the buy or sell
    // slot as well as its own.
    for (int i = 0; i < barCount; ++i) ComputePositionValue(i);
    ComputeTechnicalSeries();
    ComputeExtremesAndTexts();
    FormatStockRatios();
    ComputeAxes();
}

void CGraph::ComputePositionValue(int slot) {
    if (slot < 0 || slot >= kGraphSlots) return;
    // Buy and sell indexes may lie outside the slots; they then read the nearest edge slot.
    const auto at = [&](int index) -> int64_t {
        return barClose[std::clamp(index, 0, kGraphSlots - 1)];
    };
    const int b = posBuyIndex, s = posSellIndex;
    const int64_t n = posShares;
    const int64_t u = view_.equity ? view_.unit : 1;
    // Without a share count the position is valued as one unit: view_.unit for an equity,
    // otherwise 1.
    const int64_t m = n != 0 ? n : u;
    int64_t value = 0;
    if (slot < std::min(b, s)) {
        value = 0;
    } else if (b == s || (b < s && slot >= s)) {
        // The position is closed, so its value stays flat from the sale on. Bought at slot 10 and
        // sold at 20, it is 0 up to slot 9, follows the close from 10 to 19, and is fixed from 20.
        value = n != 0 ? n * posSellPrice : u * at(s);
    } else if (b < s) {
        value = m * at(slot);
    } else if (slot < b) {  // sold first, s <= slot < b
        // With a share count the sale proceeds stand until the buy; without one the value follows
        // the close of each slot.
        value = n != 0 ? n * posSellPrice : u * at(slot);
    } else {
        // From the buy on, the value is frozen at the buy price, or at that slot's close when
        // there is no share count.
        value = n != 0 ? n * posBuyPrice : u * at(b);
    }
    posValue[slot] = value;
}

// Series are written only where their window fits inside the loaded bars. The averages and
// envelopes are cleared first, so 0 in them means no value, and the overlay step relies on that.
void CGraph::ComputeTechnicalSeries() {
    const int n = std::clamp(barCount, 0, kGraphSlots);
    const int first = std::clamp(n - loadedBars, 0, n);
    const CloseSums closes(barClose, n);
    // The first slot where a window of length L lies inside the loaded bars.
    const auto from = [&](int length) { return first + length - 1; };

    // 1. Moving averages of every length.
    for (auto& row : maMatrix) std::fill(std::begin(row), std::end(row), int64_t{0});
    // Row m holds the m-bar average. The running sums make each entry constant work, and from(m)
    // >= m - 1 keeps Mean's index in range.
    for (int m = 1; m < n; ++m)
        for (int i = from(m); i < n; ++i) maMatrix[m][i] = closes.Mean(i, m);

    // 2-4. The three averages, their deviations and envelopes.
    // Each envelope raises or lowers the average by its offset in 1/10 000.
    const auto group = [&](int span, int* ma, int* kairi,
                           std::initializer_list<std::pair<int*, int>> envelopes) {
        std::fill(ma, ma + kGraphSlots, 0);
        if (kairi) std::fill(kairi, kairi + kGraphSlots, 0);
        for (const auto& e : envelopes) std::fill(e.first, e.first + kGraphSlots, 0);
        for (int i = from(span); i < n; ++i) {
            const int mean = closes.Mean(i, span);
            ma[i] = mean;
            // No close in the window: the envelopes stay 0, and the division by the mean below is
            // avoided.
            if (mean == 0) continue;
            if (kairi && barClose[i] != 0)
                kairi[i] = DivRound((int64_t{barClose[i]} - mean) * 10000, mean, true);
            // An offset of 500 on a mean of 1000 gives 1000 * 10500 / 10000 = 1050, and -500 gives
            // 950.
            for (const auto& e : envelopes)
                e.first[i] = DivRound(int64_t{mean} * (10000 + e.second), 10000, true);
        }
    };
    const int k = shortKairi;
    group(shortSpan, maShort, kairiShort,
          {{envUpper1, k},
           {envLower1, -k},
           {envUpper2, 2 * k},
           {envLower2, -2 * k},
           {envUpper3, 3 * k},
           {envLower3, -3 * k}});
    group(middleSpan, maMiddle, nullptr, {});
    group(longSpan, maLong, kairiLong, {{envLongUpper, longKairi}, {envLongLower, -longKairi}});

    // 5. Volume averages, over the whole span.
    const auto volumeAverage = [&](int span, int64_t* out) {
        std::fill(out, out + kGraphSlots, int64_t{0});
        for (int i = from(span); i < n; ++i) {
            int64_t sum = 0;
            bool any = false;
            for (int j = i - span + 1; j <= i; ++j) {
                sum += barVolume[j];
                any = any || barVolume[j] != 0;
            }
            // Unlike the price means, empty slots count in the divisor: volumes 300, 0, 0 over a
            // span of 3 average 100.
            if (any) out[i] = DivRound64(sum, span, true);
        }
    };
    volumeAverage(shortSpan, volumeMaShort);
    volumeAverage(middleSpan, volumeMaMiddle);
    volumeAverage(longSpan, volumeMaLong);

    // 6. Changes.
    for (int i = 1; i < n; ++i) {
        // A change needs a close on both sides; a skipped slot's change and rate are not written
        // here.
        if (barClose[i] == 0 || barClose[i - 1] == 0) continue;
        // Differences of stored ints, formed in 64 bits and held at the int limits.
        const int64_t change = int64_t{barClose[i]} - barClose[i - 1];
        barChange[i] = ClampToInt(change);
        maxAbsChange = std::max(maxAbsChange, ClampToInt(Abs64(change)));
        if (barChange[i] != 0) barChangeRate[i] = RatioPermyriad(barChange[i], barClose[i - 1]);
    }
    // A fifth of headroom over the largest move: 100 gives 120.
    changeAxisMax = ClampToInt(int64_t{maxAbsChange} + DivRoundInt(maxAbsChange, 5, true));

    // 7-8. The 15-bar oscillators.
    for (int i = first + 15; i < n; ++i) {
        int rising = 0, changed = 0, slots = 0;
        int64_t gains = 0, losses = 0, upVolume = 0, downVolume = 0;
        for (int j = i - 14; j <= i; ++j) {
            if (barClose[j] == 0) continue;
            ++slots;
            const int c = barChange[j];
            rising += c > 0;
            changed += c != 0;
            if (c > 0) {
                gains += c;
                upVolume += barVolume[j];
            } else if (c < 0) {
                losses -= c;
                downVolume += barVolume[j];
            } else {
                // An unchanged bar gives half its volume to each side, so it pulls the ratio
                // towards 50.
                upVolume += barVolume[j] / 2;
                downVolume += barVolume[j] / 2;
            }
        }
        // Unchanged bars are left out of the divisor: 9 rises among 12 changes give 75.
        if (changed > 0) psychoLine15[i] = DivRoundInt(rising * 100, changed, true);
        if (slots == 0) continue;
        // Gains as a share of all movement: gains 300 and losses 100 give 75. A window without
        // movement is skipped, which avoids dividing by 0.
        if (gains + losses > 0) rsi15[i] = DivRound(gains * 100, gains + losses, true);
        if (upVolume + downVolume > 0)
            volumeRatio15[i] = DivRound(upVolume * 100, upVolume + downVolume, true);
    }

    // 9-10. The Bollinger centre and its standard deviation.
    std::fill(std::begin(bandMa), std::end(bandMa), 0);
    for (int i = from(bandSpan); i < n; ++i) bandMa[i] = closes.Mean(i, bandSpan);
    for (int i = from(bandSpan); i < n; ++i) {
        const int centre = bandMa[i];
        if (centre == 0) continue;
        // Above 100 000 the deviations are taken in thousands, so that their squares fit.
        const bool scaled = centre > 100000;
        int64_t squares = 0;
        int count = 0;
        for (int j = i - bandSpan + 1; j <= i; ++j) {
            if (barClose[j] == 0) continue;
            int64_t d = Abs64(int64_t{barClose[j]} - centre);
            // Cuts to whole thousands, so a distance of 2500 counts as 2 and sigma comes out as a
            // multiple of 1000.
            if (scaled) d /= 1000;
            squares += d * d;
            ++count;
        }
        // count is above 0 here, because a non-zero centre needs a close in this same window. The
        // divisor is the full count: closes 90 and 110 around 100 give 200 / 2 = 100, so sigma is
        // 10.
        const int64_t sigma = ISqrt(DivRound64(squares, count, true));
        bandSigma[i] = static_cast<int>(scaled ? sigma * 1000 : sigma);
    }

    // 11. The overlay's range, widened only.
    const auto raise = [&](int v) {
        if (overlayMax <= v) overlayMax = v;
    };
    // An overlayMin of 0 means unset and takes the first value; after that a zero or negative
    // value cannot replace a real minimum, which is why callers pass prices unguarded.
    const auto lower = [&](int v) {
        if (overlayMin == 0 || (v > 0 && overlayMin >= v)) overlayMin = v;
    };
    switch (lineType) {
        case 3:
            if (posBuyPrice > 0) raise(posBuyPrice);
            if (posSellPrice > 0) raise(posSellPrice);
            lower(posBuyPrice);
            lower(posSellPrice);
            break;
        case 4:
            for (int i = first; i < n; ++i) {
                if (bandMa[i] == 0) continue;
                // The band reaches three sigmas either way: centre 1000 with sigma 50 spans 850 to
                // 1150.
                raise(bandMa[i] + 3 * bandSigma[i]);
                lower(std::max(0, bandMa[i] - 3 * bandSigma[i]));
            }
            break;
        case 5:
            for (int i = first; i < n; ++i) {
                if (maShort[i] == 0) continue;
                raise(envUpper3[i]);
                lower(envLower3[i]);
            }
            break;
        case 6:
            for (int i = first; i < n; ++i) {
                // The two averages are tested separately, since the one with the shorter span
                // begins at an earlier slot.
                if (maShort[i] != 0) {
                    raise(envUpper1[i]);
                    lower(envLower1[i]);
                }
                if (maLong[i] != 0) {
                    raise(envLongUpper[i]);
                    lower(envLongLower[i]);
                }
            }
            break;
        default:
            break;
    }
}

void CGraph::ComputeExtremesAndTexts() {
    const int n = std::clamp(barCount, 0, kGraphSlots);
    for (int i = 0; i < n; ++i) {
        if (barClose[i] != 0) {
            // Ties go to the later bar, here and for the low and the volume, so the index marks
            // the most recent occurrence.
            if (priceMax <= barHigh[i]) {
                priceMax = barHigh[i];
                priceMaxIndex = i;
            }
            if (priceMin == 0 || priceMin >= barLow[i]) {
                priceMin = barLow[i];
                priceMinIndex = i;
            }
        }
        if (barVolume[i] != 0 && volumeMax <= barVolume[i]) {
            volumeMax = barVolume[i];
            volumeMaxSlot = i;
        }
        if (posValue[i] != 0 && posValueMax <= posValue[i]) posValueMax = posValue[i];
    }
    if (n > 0 && posValue[n - 1] != 0) {
        posValueLast = posValue[n - 1];
        posValueLastSlot = n - 1;
    }

    const int64_t lastClose = n > 0 ? barClose[n - 1] : 0;
    const int firstSlot = std::clamp(n - loadedBars, 0, kGraphSlots - 1);
    const int64_t open = barOpen[firstSlot];
    const int cursor = std::clamp(cursorIndex, 0, kGraphSlots - 1);
    const int market = view_.market;
    // Decides whether prices are shown as hundredths: by market, or below market 13 when the
    // cursor's bar has a close but no volume.
    const bool hundredths = (market >= 13 && market <= 15) ||
                            (market < 13 && barClose[cursor] != 0 && barVolume[cursor] == 0);
    const bool decimalIndex = view_.code == "1005" || view_.code == "1010";

    priceMaxText = priceMax < 1                 ? "---"
                   : hundredths || decimalIndex ? OneDecimal(priceMax)
                                                : Whole(priceMax);
    if (priceMax < 1) {
        highRatioText = "---";
    } else {
        // The distance of the last close below the high, as a magnitude behind a fixed minus: 900
        // against 1000 gives "-10.0%".
        const int64_t r = Abs64(DivRound64((lastClose - priceMax) * 10000, priceMax, true));
        highRatioText = Percent1("-", r);
    }
    priceMinText = priceMin < 1   ? "---"
                   : hundredths   ? TwoDecimals(priceMin)
                   : decimalIndex ? OneDecimal(priceMin)
                                  : Whole(priceMin);
    if (priceMin < 1) {
        lowRatioText = "---";
    } else {
        const int64_t r = Abs64(DivRound64((lastClose - priceMin) * 10000, priceMin, true));
        // From a rise of 100% on, the text switches to a multiple: 2500 over a low of 1000 has r =
        // 15000, so q = 25 and the text is "2.5倍".
        if (r < 10000) {
            lowRatioText = Percent1("+", r);
        } else {
            const int64_t q = DivRound64(lastClose * 10, priceMin, true);
            lowRatioText = Format("%lld.%.1lld倍", q / 10, q % 10);
        }
    }
    // Compares a value with the open of the first loaded bar. Callers test open < 1 first, because
    // it is the divisor. With open 1000, a value of 850 gives "-15.0%".
    const auto fromFirst = [&](int64_t value) -> std::string {
        const int64_t r = DivRound64((value - open) * 10000, open, true);
        if (r >= 10000) {
            const int64_t q = DivRound64(value * 10, open, true);
            return Format("%lld.%.1lld倍", q / 10, q % 10);
        }
        if (r > 0) return Percent1("+", r);
        return Percent1("-", -r);
    };
    firstRatioText = open < 1 ? "---" : fromFirst(lastClose);
    firstToHighText = open < 1 || priceMax < 1 ? "---" : fromFirst(priceMax);
    firstToLowText = open < 1 || priceMin < 1 ? "---" : fromFirst(priceMin);
    volumeMaxText = volumeMax > 0 ? ThousandsText(static_cast<uint64_t>(volumeMax)) : "---";
    const auto price = [&](int p) -> std::string {
        if (p < 1) return "---";
        return hundredths ? TwoDecimals(p) : Whole(p);
    };
    posBuyPriceText = price(posBuyPrice);
    posSellPriceText = price(posSellPrice);
    if (posValueLast <= 0) {
        posGainText = "---";
    } else {
        const int64_t r = DivRound64((posValueLast - posAmount) * 10000, posAmount, true);
        // The negative branch negates before dividing, so that the remainder prints without a
        // second minus: -1234 gives "-12.34%".
        posGainText = r >= 0 ? Format("+%lld.%.2lld%%", r / 100, r % 100)
                             : Format("-%lld.%.2lld%%", -r / 100, -r % 100);
    }
}

// Needs the final extremes and overlay range. The overlay can only widen the price range, and an
// overlay limit of 0 counts as unset.
void CGraph::ComputeAxes() {
    int top = priceMax, bottom = priceMin;
    if (overlayMax != 0 && overlayMax > top) top = overlayMax;
    if (overlayMin != 0 && overlayMin < bottom) bottom = overlayMin;
    // A fiftieth of the range on each side, at least 1 so that a flat price still gets an axis of
    // some height: 600 to 1100 becomes 590 to 1110.
    const int pad = std::max(1, (top - bottom) / 50);
    priceAxisMax = top + pad;
    priceAxisMin = std::max(0, bottom - pad);
    volumeAxisMax = volumeMax + volumeMax / 20;
    // The amount paid is included, so that its level fits on the axis even when the position was
    // worth less throughout; a twentieth is added above.
    const int64_t m = std::max(posValueMax, posAmount);
    posAxisMax = m + m / 20;
}
