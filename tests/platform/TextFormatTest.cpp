/*
 * Pins down the exact text that numbers and booleans turn into, through tables of a value and its
 * expected string.
 */
#include <gtest/gtest.h>

#include "platform/TextFormat.h"

#include <limits>

TEST(TextFormat, FloatsUseSevenSignificantDigits) {
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {0.05f, "0.05"}, {1.0f / 3.0f, "0.3333333"}, {1e8f, "1E+08"}, {2.0f, "2"},
        {-1.5f, "-1.5"}, {0.0f, "0"}, {-0.0f, "0"}, {123456.7f, "123456.7"},
    };
    // Trailing zeros are dropped, negative zero loses its sign, and 1e8 switches to an exponent of
    // at least two digits.
    for (const Case& c : cases) EXPECT_EQ(TextFormat::Float(c.value), c.text);
}

TEST(TextFormat, BooleansAndWholeNumbers) {
    EXPECT_EQ(TextFormat::Bool(true), "True");
    EXPECT_EQ(TextFormat::Bool(false), "False");
    // `digits` is a minimum that leaves out the sign: -5 with 2 gives "-05", while 123 stays
    // whole. Halves round away from zero, and -0.4 rounds to an unsigned "00".
    struct Case { float value; int digits; const char* text; };
    const Case cases[] = {
        {45.6f, 1, "46"}, {2.5f, 1, "3"}, {-2.5f, 1, "-3"}, {0.4f, 1, "0"},
        {5.0f, 2, "05"}, {-5.0f, 2, "-05"}, {59.5f, 2, "60"}, {123.0f, 2, "123"}, {-0.4f, 2, "00"},
        // Past the 64-bit integer range, and values that are no number at all.
        {-9.223372e18f, 1, "-9223372036854775808"}, {1e20f, 1, "100000002004087734272"},
        {-3.4028235e38f, 1, "-340282346638528859811704183484516925440"},
        {std::numeric_limits<float>::quiet_NaN(), 2, "NaN"},
        {std::numeric_limits<float>::infinity(), 2, "Infinity"}, {-std::numeric_limits<float>::infinity(), 2, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFormat::Padded(c.value, c.digits), c.text) << c.value;
    EXPECT_EQ(TextFormat::Whole(45.6f), "46");
}
