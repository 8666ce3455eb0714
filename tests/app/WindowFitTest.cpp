// A saved window size is shrunk, keeping its shape, only when the desktop cannot hold it.
#include <gtest/gtest.h>

#include "app/WindowFit.h"

namespace {
TEST(WindowFitTest, ASizeTheDesktopCannotHoldShrinksKeepingItsShape) {
    struct Case { WindowSize wanted, usable, fitted; const char* what; };
    const Case cases[] = {
        {{1280, 720}, {1920, 1050}, {1280, 720}, "fits: kept"},
        {{1600, 900}, {1280, 720}, {1280, 720}, "too big on a 720-line desktop"},
        {{1920, 1080}, {1920, 1040}, {1848, 1040}, "taller than the desktop less its panel"},
        {{1440, 1080}, {1280, 1024}, {1280, 960}, "4:3 too wide"},
        {{1600, 900}, {0, 0}, {1600, 900}, "no bounds reported: kept"},
    };
    for (const Case& c : cases) {
        const WindowSize fitted = FitWindow(c.wanted, c.usable);
        EXPECT_EQ(fitted.width, c.fitted.width) << c.what;
        EXPECT_EQ(fitted.height, c.fitted.height) << c.what;
    }
}
}  // namespace
