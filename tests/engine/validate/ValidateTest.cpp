/*
 * Table-driven checks of two helpers: EscapeControl, which rewrites control characters and bytes
 * that are not valid UTF-8 as visible escapes, and JsonCheck, which bounds nesting depth and
 * number ranges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/validate/JsonCheck.h"
#include "engine/validate/TextEscape.h"

TEST(TextEscape, ControlCharactersAndBrokenUtf8AreShownAsEscapes) {
    struct Case { std::string text; std::string shown; };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"two\nlines\r\tand\x1b[2J", "two\\nlines\\r\\tand\\x1b[2J"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x91", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x91"},  // UTF-8 kept
        {"caf\xe9", "caf\\xe9"},                    // Latin-1
        {"\xc0\xaf", "\\xc0\\xaf"},                 // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},        // a UTF-16 surrogate
        {"\xe2\x82", "\\xe2\\x82"},                 // cut short
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\x7f", "\\x7f"},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeControl(c.text), c.shown) << c.shown;
    // The dots come on top of the limit: 8 letters are kept and 11 characters returned.
    EXPECT_EQ(EscapeControl(std::string(10000, 'a'), 8), "aaaaaaaa...");
}

TEST(JsonCheck, NestingIsCountedOutsideStringsOnly) {
    EXPECT_EQ(JsonCheck::NestingDepth(R"({"a": [1, {"b": "[[[{{{"}]})"), 3);
    // An escaped quote must not end a string, and an escaped backslash must not hide the closing
    // quote; the outer list plus [[]] then gives 3.
    EXPECT_EQ(JsonCheck::NestingDepth(R"(["\"[[[", "\\", [[]]])"), 3);
    EXPECT_EQ(JsonCheck::NestingDepth(std::string(100000, '[')), JsonCheck::kMaxDepth + 1);  // stops early
    nlohmann::json out;
    std::string error;
    EXPECT_TRUE(JsonCheck::Parse(std::string(256, '[') + std::string(256, ']'), out, error)) << error;
    EXPECT_FALSE(JsonCheck::Parse(std::string(257, '[') + std::string(257, ']'), out, error));
    EXPECT_EQ(error, "nests lists and objects deeper than 256 levels");
}

TEST(JsonCheck, NumbersAreTakenOnlyWhenTheyFit) {
    using nlohmann::json;
    EXPECT_EQ(JsonCheck::Int32(json(2147483647)), 2147483647);
    // Spelled as a subtraction because 2147483648 on its own does not fit an int.
    EXPECT_EQ(JsonCheck::Int32(json(-2147483648LL)), -2147483647 - 1);
    // 4294967297 is 2^32 + 1, so a plain cut to 32 bits would pass it off as 1.
    for (const json& bad : {json(2147483648LL), json(4294967297ULL), json(-2147483649LL), json(1.5), json("1")})
        EXPECT_FALSE(JsonCheck::Int32(bad)) << bad;
    EXPECT_EQ(JsonCheck::Float(json(3.4e38)), 3.4e38f);
    // The largest float is about 3.4028e38, so 3.5e38 is just out of range.
    for (const json& bad : {json(3.5e38), json(-1e300), json(nullptr), json::array()}) EXPECT_FALSE(JsonCheck::Float(bad)) << bad;
}
