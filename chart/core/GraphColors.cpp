/*
 * Fills the chart's colour table, colors, and the style number schemeStyle from constant tables,
 * according to the user's colour settings. ApplyColorScheme picks the scheme number for the chart
 * kind and hands it with the background setting to BuildColorTable, which does the writing. The
 * table is put together from three sources: values common to all schemes, a background row, and
 * the three colour groups of the chosen scheme. Together they cover entries 0 to 112 without a
 * gap, so a rebuild leaves nothing behind from the scheme before. The result is a snapshot: a
 * changed setting reaches colors only when the table is built again.
 */
#include <algorithm>

#include "chart/core/Graph.h"
#include "data/settings/RegData.h"

namespace {

// Entries shared by every scheme: the light-background value and the dark one.
struct CommonEntry {
    // Index into colors, written out in each row, so a row's position in kCommon carries no
    // meaning. The highest is 112, so colors needs at least 113 slots; a larger index here needs a
    // larger table there.
    int entry;
    // The order matters, because the rows are filled by position: light first, then dark.
    uint32_t light, dark;
};
// The indices leave out 20-22 and 28-48 on purpose: BuildColorTable fills those from kBackground
// and kSchemes after this table, and would overwrite a row added here for them. Entries that look
// the same on both backgrounds still carry the value twice.
constexpr CommonEntry kCommon[] = {
    {0, 0xFF808080u, 0xFF6C6C6Cu},   {1, 0x40000000u, 0x40FFFFFFu},
    {2, 0xFFFFFFFFu, 0xFF212121u},   {3, 0xFF000000u, 0xFFDDDDDDu},
    {4, 0xFFFFFFFFu, 0xFFFFFFFFu},   {5, 0xFF505050u, 0xFFC0C0C0u},
    {6, 0xFFF02020u, 0xFFF02020u},   {7, 0xFFE00000u, 0xFFE00000u},
    {8, 0xFFFFFFFFu, 0xFF212121u},   {9, 0xFFFFFFFFu, 0xFF212121u},
    {10, 0xFFF3F7FFu, 0xFF182030u},  {11, 0xFFF4F4FFu, 0xFFF4F4FFu},
    {12, 0xFFFFFFFFu, 0xFFFFFFFFu},  {13, 0xFFFFFFFFu, 0xFFFFFFFFu},
    {14, 0xFFD9E1FFu, 0xFF1020C0u},  {15, 0xFFD9E1FFu, 0xFFD9E1FFu},
    {16, 0xFF204080u, 0xFF204080u},  {17, 0xFF204080u, 0xFF204080u},
    {18, 0xFF0C0C0Cu, 0xFF0C0C0Cu},  {19, 0xFF0C0C0Cu, 0xFF0C0C0Cu},
    {23, 0x00FFFFFFu, 0x00FFFFFFu},  {24, 0x04FFFFFFu, 0x04FFFFFFu},
    {25, 0x04000000u, 0x04000000u},  {26, 0x1C9C9CB0u, 0x1C9C9CB0u},
    {27, 0xC0FFFFFFu, 0x50FFFFFFu},  {49, 0x408080A0u, 0x408080A0u},
    {50, 0xFF800000u, 0xFFF00000u},  {51, 0xFF0000C0u, 0xFF5050F0u},
    {52, 0xFF808000u, 0xFFC0C000u},  {53, 0xFFA0A000u, 0xFFC0C000u},
    {54, 0xFFA00050u, 0xFFC00060u},  {55, 0xFF5000A0u, 0xFF6000C0u},
    {56, 0xFFA05000u, 0xFFF07800u},  {57, 0xFF0080A0u, 0xFF50A0C0u},
    {58, 0xFF2A60AAu, 0xFF4090FFu},  {59, 0xFFAA7560u, 0xFFFFB090u},
    {60, 0xFF284F70u, 0xFF3C77A9u},  {61, 0xFF568000u, 0xFF80C000u},
    {62, 0xFF008000u, 0xFF009000u},  {63, 0xFFFF0080u, 0xFFC00060u},
    {64, 0xFFFF8000u, 0xFFC06000u},  {65, 0xFF0080FFu, 0xFF0060C0u},
    {66, 0xFF008000u, 0xFF009000u},  {67, 0xFF80A000u, 0xFFC0F000u},
    {68, 0xFFA00050u, 0xFFC050A0u},  {69, 0xFF0080A0u, 0xFF50A0C0u},
    {70, 0x90C00000u, 0xC0C00000u},  {71, 0x900000C0u, 0xC00000C0u},
    {72, 0x90808000u, 0xC0808000u},  {73, 0x6CFF80E0u, 0x90FF80E0u},
    {74, 0x90FFE8E8u, 0xE0FFE8E8u},  {75, 0x90FF0080u, 0xC0FF0080u},
    {76, 0x908000FFu, 0xC08000FFu},  {77, 0x90FF8000u, 0xC0FF8000u},
    {78, 0x900080FFu, 0xE00080FFu},  {79, 0x90004080u, 0xE0004080u},
    {80, 0x90408000u, 0xC0408000u},  {81, 0x90008000u, 0xE0008000u},
    {82, 0x20FFA0A0u, 0x1CFFA0A0u},  {83, 0x20A0A0FFu, 0x1CA0A0FFu},
    {84, 0x20FFFFA0u, 0x1CFFFFA0u},  {85, 0x20FFC0E0u, 0x1CFFC0E0u},
    {86, 0x20E0C0FFu, 0x1CE0C0FFu},  {87, 0x20FFE8D0u, 0x1CFFE8D0u},
    {88, 0x20C0FFFFu, 0x1CC0FFFFu},  {89, 0x20D0E8B8u, 0x1CD0E8B8u},
    {90, 0x20B8E8B8u, 0x1CB8E8B8u},  {91, 0x30FFC0F0u, 0x2AFFC0F0u},
    {92, 0x408080A0u, 0x908080A0u},  {93, 0x90FF0080u, 0xC0FF0080u},
    {94, 0x900080FFu, 0xE00080FFu},  {95, 0xB24090FFu, 0xB24090FFu},
    {96, 0xFF4090FFu, 0xFF4090FFu},  {97, 0xB222B14Cu, 0xB222B14Cu},
    {98, 0xFF22B14Cu, 0xFF22B14Cu},  {99, 0xB2FFA050u, 0xB2FFA050u},
    {100, 0xFFFFA050u, 0xFFFFA050u}, {101, 0xB280CCFFu, 0xB280CCFFu},
    {102, 0xFF80CCFFu, 0xFF80CCFFu}, {103, 0xB2FFE000u, 0xB2FFE000u},
    {104, 0x20FFB090u, 0x20FFB090u}, {105, 0xFFFFE000u, 0xFFFFE000u},
    {106, 0xB23C77A9u, 0xB23C77A9u}, {107, 0xFF3C77A9u, 0xFF3C77A9u},
    {108, 0xB2C0403Eu, 0xB2C0403Eu}, {109, 0xFFC0403Eu, 0xFFC0403Eu},
    {110, 0xB280C040u, 0xB280C040u}, {111, 0x2080C040u, 0x2080C040u},
    {112, 0xFF80C040u, 0xFF80C040u},
};

// Entries 20-22 (pane background and the stripe pair) by the background 0-3; any other
// background takes the last row.
constexpr uint32_t kBackground[5][3] = {
    {0xFFFFFFFFu, 0xFFEDF3FEu, 0xFFF3F7FFu}, {0xFFD9E1FFu, 0xFFD3DBF8u, 0xFFD3DBF8u},
    {0xFF204080u, 0xFF204488u, 0xFF204488u}, {0xFF000000u, 0x60152A54u, 0x60152A54u},
    {0xFFFFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu},
};

// A colour group: light and deep channels (red, green, blue each), and the line colour on a
// light and on a dark background.
struct Group {
    // Plain numbers from 0 to 255, not packed colours: 0-2 are the light red, green and blue, 3-5
    // the deep ones. Some schemes repeat the same triple, as {0, 160, 0, 0, 160, 0} does, which
    // makes light and deep equal.
    int channels[6];
    // Packed colours, unlike the channels, with red, green and blue in the lower three bytes from
    // high to low. The two differ only in schemes 8-11; the others repeat one value.
    uint32_t line, darkLine;
};
// One selectable scheme; its position in kSchemes is the scheme number that the settings return.
struct Scheme {
    // Copied to schemeStyle. It is not the family's number: schemes 0-3 and 20-23 both have style
    // 1, while 4-7 have style 0.
    int style;
    // The order must match kGroupStart, since one index walks both arrays.
    Group groups[3];  // rising, falling, volume
};
// Six families of four: 0-3, 4-7, 8-11, 12-15, 16-19, 20-23.
constexpr Scheme kSchemes[24] = {
    {1,
     {{{192, 255, 192, 104, 224, 104}, 0xFF00A000u, 0xFF00A000u},
      {{255, 192, 192, 255, 128, 128}, 0xFFA00000u, 0xFFA00000u},
      {{192, 192, 255, 128, 128, 255}, 0xFF0000A0u, 0xFF0000A0u}}},
    {1,
     {{{255, 192, 224, 224, 96, 160}, 0xFFA02850u, 0xFFA02850u},
      {{192, 224, 255, 96, 160, 224}, 0xFF2850A0u, 0xFF2850A0u},
      {{192, 255, 224, 76, 192, 136}, 0xFF28A050u, 0xFF28A050u}}},
    {1,
     {{{255, 255, 255, 255, 240, 240}, 0xFFC82828u, 0xFFC82828u},
      {{192, 192, 255, 128, 128, 255}, 0xFF0000A0u, 0xFF0000A0u},
      {{224, 255, 192, 144, 224, 64}, 0xFF50A028u, 0xFF50A028u}}},
    {1,
     {{{255, 255, 255, 240, 255, 255}, 0xFF0064A0u, 0xFF0064A0u},
      {{192, 224, 255, 64, 192, 208}, 0xFF0064A0u, 0xFF0064A0u},
      {{192, 224, 255, 64, 192, 208}, 0xFF0064A0u, 0xFF0064A0u}}},
    {0,
     {{{128, 255, 128, 0, 224, 0}, 0xFF00A000u, 0xFF00A000u},
      {{255, 128, 128, 224, 0, 0}, 0xFFA00000u, 0xFFA00000u},
      {{128, 128, 255, 0, 0, 224}, 0xFF0000A0u, 0xFF0000A0u}}},
    {0,
     {{{255, 128, 192, 224, 56, 112}, 0xFFA02850u, 0xFFA02850u},
      {{128, 192, 255, 56, 112, 224}, 0xFF2850A0u, 0xFF2850A0u},
      {{128, 255, 192, 56, 224, 112}, 0xFF28A050u, 0xFF28A050u}}},
    {0,
     {{{255, 255, 255, 255, 240, 240}, 0xFFC80000u, 0xFFC80000u},
      {{128, 128, 255, 0, 0, 224}, 0xFF0000A0u, 0xFF0000A0u},
      {{192, 255, 128, 112, 224, 56}, 0xFF50A028u, 0xFF50A028u}}},
    {0,
     {{{255, 255, 255, 240, 250, 255}, 0xFF0064A0u, 0xFF0064A0u},
      {{80, 160, 255, 0, 144, 224}, 0xFF0064A0u, 0xFF0064A0u},
      {{80, 160, 255, 0, 144, 224}, 0xFF0064A0u, 0xFF0064A0u}}},
    {3,
     {{{108, 224, 108, 32, 160, 32}, 0xFF008000u, 0xFF00A000u},
      {{224, 108, 108, 160, 32, 32}, 0xFF800000u, 0xFFA00000u},
      {{108, 108, 224, 32, 32, 160}, 0xFF000080u, 0xFF0000A0u}}},
    {3,
     {{{224, 108, 160, 160, 64, 96}, 0xFF802040u, 0xFFA02864u},
      {{108, 160, 224, 64, 96, 160}, 0xFF204080u, 0xFF2864A0u},
      {{108, 224, 160, 64, 160, 96}, 0xFF208040u, 0xFF28A064u}}},
    {3,
     {{{232, 224, 224, 200, 192, 192}, 0xFFC00000u, 0xFFF00000u},
      {{108, 108, 224, 32, 32, 160}, 0xFF000080u, 0xFF0000A0u},
      {{160, 224, 108, 96, 160, 64}, 0xFF408020u, 0xFF64A028u}}},
    {3,
     {{{224, 224, 232, 192, 192, 200}, 0xFF005080u, 0xFF0064A0u},
      {{108, 144, 224, 32, 100, 160}, 0xFF005080u, 0xFF0064A0u},
      {{108, 144, 224, 32, 100, 160}, 0xFF005080u, 0xFF0064A0u}}},
    {4,
     {{{244, 255, 244, 128, 255, 128}, 0xB880FF80u, 0xB880FF80u},
      {{255, 244, 244, 255, 128, 128}, 0xB8FF8080u, 0xB8FF8080u},
      {{250, 250, 255, 144, 144, 255}, 0xB89090FFu, 0xB89090FFu}}},
    {4,
     {{{255, 244, 250, 255, 128, 192}, 0xB8FF80C0u, 0xB8FF80C0u},
      {{244, 250, 255, 128, 192, 255}, 0xB880C0FFu, 0xB880C0FFu},
      {{244, 255, 250, 128, 255, 192}, 0xB880FFC0u, 0xB880FFC0u}}},
    {4,
     {{{255, 255, 255, 240, 240, 240}, 0xB8FF6060u, 0xB8FF6060u},
      {{250, 250, 255, 144, 144, 255}, 0xB89090FFu, 0xB89090FFu},
      {{250, 255, 244, 160, 224, 112}, 0xB8A0E070u, 0xB8A0E070u}}},
    {4,
     {{{255, 255, 255, 224, 224, 224}, 0xB8E0E0E0u, 0xB8E0E0E0u},
      {{244, 250, 255, 128, 160, 255}, 0xB880A0FFu, 0xB880A0FFu},
      {{244, 250, 255, 128, 160, 255}, 0xB880A0FFu, 0xB880A0FFu}}},
    {5,
     {{{0, 160, 0, 0, 160, 0}, 0xFF00A000u, 0xFF00A000u},
      {{255, 0, 0, 255, 0, 0}, 0xFFA00000u, 0xFFA00000u},
      {{0, 0, 224, 0, 0, 224}, 0xFF0000A0u, 0xFF0000A0u}}},
    {5,
     {{{255, 0, 128, 255, 0, 128}, 0xFFA02864u, 0xFFA02864u},
      {{0, 128, 255, 0, 128, 255}, 0xFF2864A0u, 0xFF2864A0u},
      {{0, 160, 80, 0, 160, 80}, 0xFF28A064u, 0xFF28A064u}}},
    {5,
     {{{255, 255, 255, 255, 255, 255}, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {{0, 0, 224, 0, 0, 224}, 0xFF0000A0u, 0xFF0000A0u},
      {{80, 160, 0, 80, 160, 0}, 0xFF64A028u, 0xFF64A028u}}},
    {5,
     {{{255, 255, 255, 255, 255, 255}, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {{0, 80, 160, 0, 80, 160}, 0xFF0064A0u, 0xFF0064A0u},
      {{0, 80, 160, 0, 80, 160}, 0xFF0064A0u, 0xFF0064A0u}}},
    {1,
     {{{255, 255, 240, 255, 255, 255}, 0xFF000000u, 0xFF000000u},
      {{64, 64, 64, 0, 0, 0}, 0xFF000000u, 0xFF000000u},
      {{32, 32, 128, 0, 0, 128}, 0xFF000080u, 0xFF000080u}}},
    {1,
     {{{255, 255, 240, 255, 255, 255}, 0xFFC00000u, 0xFFC00000u},
      {{32, 32, 128, 0, 0, 128}, 0xFF000080u, 0xFF000080u},
      {{64, 128, 64, 0, 128, 0}, 0xFF008000u, 0xFF008000u}}},
    {1,
     {{{255, 255, 240, 255, 255, 255}, 0xFFC00000u, 0xFFC00000u},
      {{64, 64, 64, 0, 0, 0}, 0xFF000000u, 0xFF000000u},
      {{32, 32, 128, 0, 0, 128}, 0xFF000080u, 0xFF000080u}}},
    {1,
     {{{255, 255, 240, 255, 255, 255}, 0xFF000080u, 0xFF000080u},
      {{32, 32, 128, 0, 0, 128}, 0xFF000080u, 0xFF000080u},
      {{32, 32, 128, 0, 0, 128}, 0xFF000080u, 0xFF000080u}}},
};

// Where each group starts in the table: 28 (rising), 35 (falling), 42 (volume).
constexpr int kGroupStart[3] = {28, 35, 42};

}  // namespace

// Rewrites the whole table for one scheme and background. settingsSource must be set before the
// call, as it is read without a check. Example: scheme 9 with background 3, also the stored
// setting, gives the dark column, 0xFF000000 in entry 20, style 3 and the rising line colour
// 0xFFA02864 in entry 34.
void CGraph::BuildColorTable(int scheme, int background) {
    // kSchemes has 24 rows, so a number such as -1 or 24 would index outside it; those fall back
    // to scheme 0.
    if (scheme < 0 || scheme > 23) scheme = 0;
    // Light or dark comes from the stored setting, not from the background argument, which only
    // picks the row below. ApplyColorScheme passes that same setting, so both agree on that path.
    const bool dark = settingsSource->ChartBackColor() >= 2;
    for (const CommonEntry& e : kCommon) colors[e.entry] = dark ? e.dark : e.light;
    // Row 4 is the fallback, so a background of -1 or 7 stays inside the five rows.
    const int row = background >= 0 && background <= 3 ? background : 4;
    for (int i = 0; i < 3; ++i) colors[20 + i] = kBackground[row][i];
    const Scheme& s = kSchemes[scheme];
    // Set together with the colours, so that style and table always belong to the same scheme.
    schemeStyle = s.style;
    for (int g = 0; g < 3; ++g) {
        // Each group takes seven entries in a row, six channels and then the line colour, which is
        // why the starts lie 7 apart: 28-34, 35-41 and 42-48.
        const int start = kGroupStart[g];
        // The channels go in one per entry and unpacked, so these entries cannot be used as a
        // colour by themselves. For scheme 0 the rising group puts 192, 255, 192 into 28-30 and
        // 104, 224, 104 into 31-33.
        for (int c = 0; c < 6; ++c)
            colors[start + c] = static_cast<uint32_t>(s.groups[g].channels[c]);
        // The seventh entry of the group: 34, 41 or 48. Unlike its neighbours it holds a complete
        // packed colour.
        colors[start + 6] = dark ? s.groups[g].darkLine : s.groups[g].line;
    }
}

// Builds the table from the current settings for a chart kind: 1 daily, 2 weekly, 3 monthly. Each
// of these has its own scheme setting, while the background is shared.
void CGraph::ApplyColorScheme(int kind) {
    const IChartSettings& src = *settingsSource;
    // Any other kind, a yearly chart's 4 included, has no setting read here and takes scheme 0.
    const int scheme = kind == 1   ? src.DailyColor()
                       : kind == 2 ? src.WeeklyColor()
                       : kind == 3 ? src.MonthlyColor()
                                   : 0;
    // The scheme goes on as the setting gave it; BuildColorTable does the range check.
    BuildColorTable(scheme, src.ChartBackColor());
}
