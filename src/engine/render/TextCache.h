#pragma once
// UI texts turned into textures with SDL_ttf, each kept while it is drawn: a steady screen renders
// nothing again and allocates nothing. "<size=N>" markup sets the size of the text up to its
// "</size>"; lines break at '\n'.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontSet.h"
#include "platform/Color.h"

struct TextTexture {
    unsigned texture = 0;
    int width = 0, height = 0;
};

// One run of the same size, as markup splits a text.
struct TextRun {
    std::string_view text;
    float size;
    bool lineBreak;  // a new line starts before this run
};
// Splits `text` at size markup and line breaks; `size` is the size outside markup.
void SplitTextRuns(std::string_view text, float size, std::vector<TextRun>& out);

class TextCache {
public:
    // Draws with `fonts`, which must outlive the cache.
    explicit TextCache(FontSet& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ok() const { return fonts_.ok(); }
    // The texture of the text at `pixelsPerUnit` (a font size of N is N units), white on clear.
    const TextTexture* Get(std::string_view text, int fontSize, float pixelsPerUnit, int frame);
    // Frees the textures not drawn for a while.
    void Sweep(int frame);

private:
    struct Entry {
        TextTexture texture;
        int lastFrame;
    };
    TextTexture Render(std::string_view text, float fontSize, float pixelsPerUnit);

    FontSet& fonts_;
    std::map<std::uint64_t, Entry> entries_;
    std::vector<TextRun> runs_;
};
