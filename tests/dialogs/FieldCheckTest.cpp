// The dialogs' field checks: whole numbers of the field's kind within bounds, optional fields
// that may stay empty, and dates of three fields whose day the month must have.
#include "dialogs/core/FieldCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr const char* kNotInteger = "整数を入力してください。";

TEST(FieldCheck, NumbersOfTheFieldsKindWithinTheirBounds) {
    // Field 1 takes whole numbers from 0 up to the largest int. Being optional, it also passes
    // when it is empty or holds "---", which the required field 2 refuses.
    const FieldCheck price = FieldCheck::Optional(1, 0, 2147483647);
    const FieldCheck count = FieldCheck::Integer(2, 1, 59);
    // The lower bound is the smallest int. It is written as a subtraction in long long because the
    // int expression would overflow.
    const FieldCheck amount = FieldCheck::Optional(3, -2147483647 - 1LL, 2147483647);
    struct Case {
        const char* name;
        // A reference to one of the three checks above, so those locals must outlive the table.
        const FieldCheck& check;
        const char* text;
        const char* message;  // null: passes
    } cases[] = {
        {"digits", price, "12345", nullptr},
        {"blanks around", price, " 12 ", nullptr},
        {"empty optional", price, "", nullptr},
        {"dash optional", price, "---", nullptr},
        {"trailing letter", price, "12x", kNotInteger},
        {"letters", price, "abc", kNotInteger},
        {"negative in an unsigned field", price, "-100",
         "0 から 2147483647 までの整数を入力してください。"},
        {"past int", price, "2147483648", "0 から 2147483647 までの整数を入力してください。"},
        {"empty required", count, "", kNotInteger},
        {"below", count, "0", "1 から 59 までの整数を入力してください。"},
        {"signed", amount, "-5000", nullptr},
        {"signed letters", amount, "-50a", kNotInteger},
    };
    for (const Case& c : cases) {
        // Text that is no number gives kNotInteger, while a number outside the bounds gives the
        // message that names them. "2147483648" must reach the second kind although it does not
        // fit an int.
        const auto message = CheckField(c.check, c.text);
        if (c.message == nullptr)
            EXPECT_FALSE(message) << c.name << ": " << *message;
        else
            EXPECT_EQ(message.value_or("<passes>"), c.message) << c.name;
    }
}

TEST(FieldCheck, DatesRefuseADayTheMonthLacksAsAnOutOfRangeDay) {
    const std::vector<FieldCheck> checks = {FieldCheck::Optional(10, 0, 100),
                                            FieldCheck::Date(1, 2, 3, /*blankAllowed=*/true)};
    // An impossible day such as 30 February gets the same wording as day 32. The message names 1
    // to 31, not the real length of the month.
    const std::string day = "1 から 31 までの整数を入力してください。";
    struct Case {
        const char* name;
        const char *year, *month, *dayText;
        int id;               // the field focused; 0: passes
        const char* message;  // with id
    } cases[] = {
        {"a real date", "2023", "2", "28", 0, nullptr},
        {"leap day", "2024", "2", "29", 0, nullptr},
        {"february 30", "2023", "2", "30", 3, day.c_str()},
        {"february 29 of a common year", "2023", "2", "29", 3, day.c_str()},
        {"april 31", "2026", "4", "31", 3, day.c_str()},
        {"day 32", "2026", "1", "32", 3, day.c_str()},
        {"month 13", "2026", "13", "1", 2, "1 から 12 までの整数を入力してください。"},
        {"year 1899", "1899", "1", "1", 1, "1900 から 2099 までの整数を入力してください。"},
        {"letters in the day", "2026", "1", "1x", 3, kNotInteger},
        {"no date at all", "---", "---", "---", 0, nullptr},
        {"part of a date", "2026", "", "1", 2, kNotInteger},
    };
    for (const Case& c : cases) {
        // Field 10 holds a valid "5", so a reported problem can only come from the date. A blank
        // date passes only as a whole: with year 2026 and day 1, the empty month is refused as
        // field 2.
        std::map<int, std::string> texts = {{10, "5"}, {1, c.year}, {2, c.month}, {3, c.dayText}};
        const auto problem = CheckFields(checks, [&](int id) { return texts[id]; });
        // A passing row stops here, since there is no problem whose id and message could be read.
        if (c.id == 0) {
            EXPECT_FALSE(problem) << c.name;
            continue;
        }
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->id, c.id) << c.name;
        EXPECT_EQ(problem->message, c.message) << c.name;
    }
    // The first failing field in the order of the checks.
    std::map<int, std::string> texts = {{10, "abc"}, {1, "2023"}, {2, "2"}, {3, "30"}};
    // Both checks would fail here: "abc" is no number and February 2023 has no day 30. Field 10 is
    // reported because its check comes first in the vector.
    const auto first = CheckFields(checks, [&](int id) { return texts[id]; });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 10);
}

}  // namespace
