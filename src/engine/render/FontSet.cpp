/*
 * Opens the UI font lazily, once per pixel size, and measures text with it.
 */
#include "engine/render/FontSet.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

FontSet::FontSet(std::string fontPath) : fontPath_(std::move(fontPath)) {
    ok_ = TTF_Init() == 0;  // counted: each set starts and ends its own use
    scratch_.reserve(256);
}

FontSet::~FontSet() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [pixels, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ok_) TTF_Quit();
}

TTF_Font* FontSet::Font(int pixels) {
    if (!ok_) return nullptr;
    pixels = std::clamp(pixels, 4, 400);
    auto found = fonts_.find(pixels);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixels);
    // A failed open is stored as null too, so the file is not tried again on every request.
    fonts_.emplace(pixels, font);
    return font;
}

bool FontSet::Measure(std::string_view text, int pixels, int& width, int& height) {
    width = height = 0;
    TTF_Font* font = Font(pixels);
    if (!font) return false;
    height = TTF_FontHeight(font);
    // Empty text still has the height of a line, with width 0.
    if (text.empty()) return true;
    scratch_.assign(text);
    return TTF_SizeUTF8(font, scratch_.c_str(), &width, &height) == 0;
}
