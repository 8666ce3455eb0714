#pragma once
// A UI text fitted to its box: words wrap at the box's width and, when the text is still too wide or
// too tall, its size shrinks in steps until it fits, so no text runs out of its box or is cut. The
// renderer draws the fitted text and layout checks measure it, through the same fonts.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontSet.h"
#include "engine/render/TextCache.h"

struct FittedText {
    std::string text;     // with the line breaks the wrapping chose
    float scale = 1;      // of the text's own size
    int width = 0, height = 0;  // in pixels
    bool fits = true;     // false when even the smallest size overflows the box
};

class TextFitter {
public:
    // The smallest scale tried; below it a text is no longer readable.
    static constexpr float kMinScale = 0.5f;

    explicit TextFitter(FontSet& fonts) : fonts_(fonts) {}

    // `fontSize` in canvas units at `pixelsPerUnit`; the box in pixels. A box without area leaves the
    // text as written. The result is kept, so a steady screen fits nothing again.
    const FittedText& Fit(std::string_view text, int fontSize, float pixelsPerUnit, float boxWidth, float boxHeight);
    // The text's size in pixels as the renderer lays it out (markup sizes and line breaks honoured).
    void Measure(std::string_view text, float fontSize, float pixelsPerUnit, int& width, int& height);

private:
    FittedText Compute(std::string_view text, int fontSize, float pixelsPerUnit, float boxWidth, float boxHeight);
    std::string Wrap(std::string_view text, int pixels, float boxWidth);

    FontSet& fonts_;
    std::map<std::uint64_t, FittedText> cache_;
    std::vector<TextRun> runs_;
};
