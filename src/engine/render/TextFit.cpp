/*
 * Finds the largest tried scale at which a text fits its box, and remembers the answer. Fit
 * answers from the cache or calls Compute, which wraps the text, measures the result and shrinks
 * until it fits or the scales run out. Measure goes through SplitTextRuns, the same splitter the
 * texture rendering uses, so sizes and line breaks agree with the drawn picture.
 */
#include "engine/render/TextFit.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::size_t kMaxKept = 512;
// Scales run 1, 0.92, 0.846 and so on down to 0.92^8, about 0.513; the next, 0.472, lies below
// kMinScale, so there are at most nine tries.
constexpr float kStep = 0.92f;

// The unit is rounded to thousandths and the box to whole pixels, so tiny changes in layout still
// find the kept result.
std::uint64_t Key(std::string_view text, int fontSize, float unit, float w, float h) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
    for (const char c : text) mix(static_cast<unsigned char>(c));
    mix(static_cast<std::uint64_t>(fontSize));
    mix(static_cast<std::uint64_t>(std::lround(unit * 1000)));
    mix(static_cast<std::uint64_t>(std::lround(w)));
    mix(static_cast<std::uint64_t>(std::lround(h)));
    return hash;
}

int Pixels(float size, float unit) { return static_cast<int>(std::lround(size * unit)); }
}  // namespace

const FittedText& TextFitter::Fit(std::string_view text, int fontSize, float pixelsPerUnit, float boxWidth,
                                  float boxHeight) {
    const std::uint64_t key = Key(text, fontSize, pixelsPerUnit, boxWidth, boxHeight);
    auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
    // A ticking timer makes a new text every second; an occasional clear bounds the memory.
    if (cache_.size() >= kMaxKept) cache_.clear();
    // The reference points into the map: later inserts leave it valid, but the clear above ends
    // it, so it should not be held across calls to Fit.
    return cache_.emplace(key, Compute(text, fontSize, pixelsPerUnit, boxWidth, boxHeight)).first->second;
}

void TextFitter::Measure(std::string_view text, float fontSize, float pixelsPerUnit, int& width, int& height) {
    SplitTextRuns(text, fontSize, runs_);
    width = height = 0;
    int lineWidth = 0, lineHeight = 0;
    for (const TextRun& run : runs_) {
        if (run.lineBreak) {
            width = std::max(width, lineWidth);
            height += lineHeight;
            lineWidth = lineHeight = 0;
        }
        int w = 0, h = 0;
        fonts_.Measure(run.text, Pixels(run.size, pixelsPerUnit), w, h);
        lineWidth += w;
        lineHeight = std::max(lineHeight, h);
    }
    // No break follows the last line, so it is added here.
    width = std::max(width, lineWidth);
    height += lineHeight;
}

// Greedy, word by word; markup is never split, and a word longer than the box keeps its own line.
std::string TextFitter::Wrap(std::string_view text, int pixels, float boxWidth) {
    // Text with any '<' comes back unwrapped; it keeps its own line breaks, and shrinking is then
    // the one way to make it fit.
    if (text.find('<') != std::string_view::npos) return std::string(text);
    std::string out, line;
    std::size_t start = 0;
    // With <=, a text ending in a separator gets one last empty word; start then passes the size
    // and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        int w = 0, h = 0;
        fonts_.Measure(candidate, pixels, w, h);
        if (!line.empty() && static_cast<float>(w) > boxWidth) {
            out += line + "\n";
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
        if (end < text.size() && text[end] == '\n') {
            out += line + "\n";
            line.clear();
        }
        start = end + 1;
    }
    return out + line;
}

FittedText TextFitter::Compute(std::string_view text, int fontSize, float pixelsPerUnit, float boxWidth,
                               float boxHeight) {
    FittedText fitted;
    if (boxWidth <= 0 || boxHeight <= 0 || text.empty()) {
        fitted.text = std::string(text);
        Measure(text, static_cast<float>(fontSize), pixelsPerUnit, fitted.width, fitted.height);
        return fitted;
    }
    for (float scale = 1;; scale *= kStep) {
        const bool last = scale * kStep < kMinScale;
        // Scaling the unit and not fontSize shrinks the sizes set by markup by the same factor.
        const float unit = pixelsPerUnit * scale;
        fitted.text = Wrap(text, Pixels(static_cast<float>(fontSize), unit), boxWidth);
        fitted.scale = scale;
        Measure(fitted.text, static_cast<float>(fontSize), unit, fitted.width, fitted.height);
        // Half a pixel of slack lets a text 100 pixels wide pass in a box of 99.6.
        fitted.fits = static_cast<float>(fitted.width) <= boxWidth + 0.5f && static_cast<float>(fitted.height) <= boxHeight + 0.5f;
        if (fitted.fits || last) return fitted;
    }
}
