/*
 * Runs event ids through the validity check and the problem text, which are expected to agree on
 * one to five colon-separated parts. A wrong verdict prints the problem text as the reason.
 */
#include "engine/analytics/DesignEventId.h"

#include <gtest/gtest.h>

#include <string>

TEST(DesignEventId, AcceptsOneToFivePartsOfTheAllowedCharacters) {
    // The length limit applies to a part, not the whole id: two parts of 32 joined by a colon, 65
    // characters, pass, while a single part of 33 fails.
    const std::string part32(32, 'a');
    struct Case {
        std::string id;
        bool valid;
    };
    const Case cases[] = {
        {"A", true},
        {"MainMenu:Clicked:StartBtn", true},
        {"Gameplay:Level_12:Completed", true},
        {"a:b:c:d:e", true},
        {"Odd (one)!:Why? not-so_odd.", true},
        {part32 + ":" + part32, true},
        {"", false},
        {":", false},
        {"a:", false},
        {":a", false},
        {"a::b", false},
        {"a:b:c:d:e:f", false},
        {part32 + "b", false},
        {"Level:50%", false},
        {"a/b", false},
        {"tab\there", false},
        {"caf\xc3\xa9", false},
        {std::string("nul\0x", 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IsValidDesignEventId(c.id), c.valid) << DesignEventIdProblem(c.id);
    }
}

TEST(DesignEventId, TheProblemNamesThePart) {
    EXPECT_EQ(DesignEventIdProblem("ok:"), "part 2 is empty");
    EXPECT_EQ(DesignEventIdProblem("a:b:c:d:e:f"), "more than 5 parts");
}
