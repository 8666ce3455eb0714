// The content reader must give what the general parser gives, number kinds and messages included:
// the checks downstream tell "an integer" from "a number" and print the parser's errors.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/ContentJson.h"
#include "engine/content/ContentPaths.h"
#include "engine/validate/JsonCheck.h"

using nlohmann::json;

namespace {
// The documents are compared even when both parsers refuse the text, so what is left in the output
// after a failure has to agree too. The checks don't stop at the first mismatch, and the label
// tells which text it came from.
void ExpectAsGeneralParser(const std::string& text, const std::string& label) {
    json general, content;
    std::string generalError, contentError;
    const bool generalParsed = JsonCheck::Parse(text, general, generalError);
    EXPECT_EQ(ContentJson::Parse(text, content, contentError), generalParsed) << label;
    EXPECT_EQ(contentError, generalError) << label;
    EXPECT_TRUE(ContentJson::SameDocument(content, general))
        << label << ": " << content.dump() << " vs " << general.dump();
}
}  // namespace

TEST(ContentJson, ParsesAndRefusesAsTheGeneralParser) {
    // 256 levels is the deepest nesting the content loader accepts, so these two texts stand on
    // either side of that limit.
    const std::string deep = std::string(256, '[') + std::string(256, ']');
    const std::string tooDeep = std::string(257, '[') + std::string(257, ']');
    // The integers sit at the edges of the 64-bit types: one past 18446744073709551615 or below
    // -9223372036854775808 no longer fits an integer. 9007199254740993.0 is 2^53 + 1, which a
    // double cannot hold, so it tests the rounding.
    const char* const texts[] = {
        // shapes and kinds
        R"({"name": "Door", "position": [1, -2, 0.5], "active": false, "tag": null})", "[]", "{}", " [ {} , [ ] ] ",
        "0", "7", "-0", "-7", "1.0", "-0.0", "1e5", "2E-3", "-1.5e+3", "0.1", "3.4028235e38", "4.9e-324",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "1e400", "-1e400", "1e-400",
        // decimals read exactly without the general conversion, and the longest that still are
        "[0.16, -0.25, 3.0, 0.704, 100.05, 0.3, 2.675, 1.005]", "999999999999999.9", "0.00000000000001",
        "123456789012345.6", "0.000000000000001", "9007199254740993.0", "-0.000",
        R"(["a\"b\\c\/d\b\f\n\r\t"])", R"(["\u00e9", "\ud83d\ude00"])", "[\"caf\xc3\xa9\"]", R"({"a": 1, "a": [2]})",
        "\xef\xbb\xbf{}",
        // broken
        "", "   ", "[1,]", R"({"a": 1,})", R"({"a" 1})", R"({a: 1})", "[1 2]", "01", "1.", ".5", "+1", "-", "1e",
        "tru", "nul", "falsey", "[1] x", "\"open", "[\"tab\there\"]", R"(["\x"])", R"(["\ud800"])", "[\"\xff\"]",
        "[\"\xc3\"]", "/* note */ {}", "{\"a\": 1}\n",
    };
    for (const char* text : texts) ExpectAsGeneralParser(text, text);
    // The length is given because a string built from the bare literal would end at the NUL and
    // test only "[1,".
    ExpectAsGeneralParser(std::string("[1,\0 2]", 7), "a NUL byte");
    ExpectAsGeneralParser(deep, "256 deep");
    ExpectAsGeneralParser(tooDeep, "257 deep");
}

TEST(ContentJson, ShippedScenesAndPrefabsReadAsTheGeneralParserReadsThem) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : fs::recursive_directory_iterator(ContentPaths::Root() + "/" + folder)) {
            // Folders and files of other kinds are passed over and not counted.
            if (entry.path().extension() != ".json") continue;
            std::string text, error;
            ASSERT_TRUE(JsonCheck::ReadFile(entry.path().string(), text, error)) << entry.path();
            ExpectAsGeneralParser(text, entry.path().string());
            ++files;
        }
    // Without a minimum, the test would pass having compared nothing if the folders were empty.
    EXPECT_GT(files, 20);
}
