/*
 * Checks how the UI font is chosen in two stages: a stored or default number is read, then that
 * number is turned into a face the desktop has. The reading tests use a real settings store in a
 * temporary home, while the face tests replace the desktop with a predicate over a fixed set of
 * names, so the fonts of the machine do not matter. Out-of-range numbers pass through the first
 * stage unchanged and fall back to face 0 in the second.
 */
#include "app/core/UiFontChoice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/settings/RegData.h"
#include "doc/AppFlags.h"
#include "support/TestEnv.h"

namespace {

// Gives each test its own opened store, since gtest builds a new fixture object per test. The
// ASSERT in SetUp keeps the test body from running if the store did not open.
class UiFontChoiceTest : public testenv::TempHomeTest {
protected:
    void SetUp() override { ASSERT_NE(reg_.Open(kProductKey), 0); }
    CRegData reg_;
};

// A desktop that has exactly the given faces.
auto Installed(std::set<std::string> faces) {
    // The set is moved into the lambda, so the returned predicate owns its names and stays valid
    // after this function returns.
    return [faces = std::move(faces)](std::string_view face) {
        // A std::set with the default comparator cannot look up a string_view directly, hence the
        // temporary string.
        return faces.count(std::string(face)) != 0;
    };
}

}  // namespace

// Reading a missing value stores its default, so each default is read on a fresh store.
TEST_F(UiFontChoiceTest, OnLinuxTheDefaultIsFaceZero) {
    EXPECT_EQ(ReadUiFontChoice(appflag::kDesktopFlags, reg_), 0);
}

TEST_F(UiFontChoiceTest, OlderSystemFlagsDefaultToOneOrTakeTwo) {
    EXPECT_EQ(ReadUiFontChoice(0, reg_), 2);  // the store is not read at all
    // Runs on a store the call above left unread, so 1 is the default for these flags and not a
    // value stored earlier.
    EXPECT_EQ(ReadUiFontChoice(appflag::kSystem6, reg_), 1);
}

TEST_F(UiFontChoiceTest, AStoredValueOutsideTheFacesIsKept) {
    reg_.SetDefaultFont(5);
    // The value is kept as stored; only the face it names falls back (UiFaceName).
    EXPECT_EQ(ReadUiFontChoice(appflag::kDesktopFlags, reg_), 5);
    // Asking with 0 and still getting 5 shows that the earlier read did not replace the stored
    // number.
    EXPECT_EQ(reg_.GetDefaultFont(0), 5);
}

TEST(UiFontFace, ChoicesNameTheirFacesAndOthersReadAsZero) {
    struct Case {
        int choice;
        std::string_view face;
    } cases[] = {
        {0, "Yu Gothic UI"}, {1, "Meiryo UI"},     {2, "MS UI Gothic"},
        {3, "Yu Gothic UI"}, {-1, "Yu Gothic UI"}, {1000, "Yu Gothic UI"},
    };
    for (const auto& c : cases) EXPECT_EQ(UiFaceName(c.choice), c.face) << c.choice;
}

// The chosen face wins if installed; otherwise the fallbacks are tried in their own order, not in
// the order of the set. An empty string tells the caller to use the default GUI font.
TEST(UiFontFace, MissingFacesMapToAnInstalledJapaneseFace) {
    struct Case {
        const char* name;
        int choice;
        std::set<std::string> installed;
        std::string want;
    } cases[] = {
        {"named face installed", 1, {"Meiryo UI", "Noto Sans CJK JP"}, "Meiryo UI"},
        {"first fallback wins", 0, {"IPAPGothic", "Noto Sans CJK JP"}, "Noto Sans CJK JP"},
        {"proportional fallback", 2, {"DejaVu Sans", "IPAGothic", "IPAPGothic"}, "IPAPGothic"},
        {"never a fixed-pitch face for a proportional one", 1, {"IPAGothic"}, ""},
        {"out-of-range choice asks for face 0", 7, {"Yu Gothic UI", "Meiryo UI"}, "Yu Gothic UI"},
        {"no Japanese face: the default GUI font", 1, {"DejaVu Sans"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveUiFace(c.choice, Installed(c.installed)), c.want) << c.name;
    }
}

// Both IPA faces are installed, so the pitch of the requested face alone decides between them. The
// full-width Japanese spelling must resolve like the Latin name.
TEST(UiFontFace, FixedPitchFacesMapToFixedPitchStandIns) {
    const auto installed = Installed({"IPAGothic", "IPAPGothic"});
    EXPECT_EQ(ResolveFace("MS Gothic", installed), "IPAGothic");
    EXPECT_EQ(ResolveFace("ＭＳ ゴシック", installed), "IPAGothic");
    EXPECT_EQ(ResolveFace("MS UI Gothic", installed), "IPAPGothic");
    EXPECT_EQ(ResolveFace("Meiryo", installed), "IPAPGothic");
    EXPECT_EQ(ResolveFace("MS Gothic", Installed({"Noto Sans Mono CJK JP", "IPAGothic"})),
              "Noto Sans Mono CJK JP");
}
