/*
 * Splits marked-up text into runs of one size, draws them into a single picture and keeps it as a
 * GL texture per text and pixel size. Get looks a text up by hash, calls Render on a miss and
 * stamps the entry with the frame; Sweep drops entries whose stamp has grown old, so both must be
 * given the same frame counter. Get, Sweep and the destructor make GL calls and need the textures'
 * context current.
 */
#include "engine/render/TextCache.h"

#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// An entry last drawn in frame 100 survives Sweep(220) and is freed by Sweep(221).
constexpr int kKeepFrames = 120;

std::uint64_t Hash(std::string_view text, std::uint64_t seed) {
    std::uint64_t h = 1469598103934665603ull ^ seed;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// "<size=35>" at the start of `text`: its size, and how long the tag is.
bool SizeTag(std::string_view text, float& size, std::size_t& length) {
    if (text.substr(0, 6) != "<size=") return false;
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) return false;
    const std::string number(text.substr(6, close - 6));
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // The whole value must be a positive number, which also rejects NaN; a refused tag stays in
    // the text as plain characters. "<size=35>" gives 35 and a length of 9.
    if (number.empty() || *end != '\0' || !(value > 0)) return false;
    size = static_cast<float>(value);
    length = close + 1;
    return true;
}
}  // namespace

// The runs are views into `text`, which must outlive them. With size 20, "a<size=35>b</size>\nc"
// gives a at 20, b at 35, and c at 20 with lineBreak set.
void SplitTextRuns(std::string_view text, float size, std::vector<TextRun>& out) {
    out.clear();
    std::vector<float> sizes{size};
    std::size_t start = 0, i = 0;
    bool lineBreak = false;
    auto flush = [&](std::size_t end) {
        // An empty stretch makes no run and leaves the break pending for the next one, so "a\n\nb"
        // yields one break and a trailing '\n' none.
        if (end > start) out.push_back({text.substr(start, end - start), sizes.back(), lineBreak});
        if (end > start) lineBreak = false;
    };
    while (i < text.size()) {
        float tagSize = 0;
        std::size_t length = 0;
        if (SizeTag(text.substr(i), tagSize, length)) {
            flush(i);
            sizes.push_back(tagSize);
            start = i = i + length;
        } else if (text.substr(i, 7) == "</size>") {
            flush(i);
            // The base size stays at the bottom of the stack, so a stray "</size>" is dropped and
            // sizes.back() stays valid.
            if (sizes.size() > 1) sizes.pop_back();
            start = i = i + 7;
        } else if (text[i] == '\n') {
            flush(i);
            lineBreak = true;
            start = i = i + 1;
        } else {
            ++i;
        }
    }
    flush(text.size());
}

TextCache::TextCache(FontSet& fonts) : fonts_(fonts) {}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.texture);
}

const TextTexture* TextCache::Get(std::string_view text, int fontSize, float pixelsPerUnit, int frame) {
    if (!ok() || text.empty()) return nullptr;
    const float pixels = static_cast<float>(fontSize) * pixelsPerUnit;
    // Sizes are keyed in quarter pixels: 30 and 30.1 both round to 120 and share a texture.
    const std::uint64_t key = Hash(text, static_cast<std::uint64_t>(std::lround(pixels * 4)));
    auto found = entries_.find(key);
    // A failed render is stored too, with texture 0, so it is not tried again each frame.
    if (found == entries_.end())
        found = entries_.emplace(key, Entry{Render(text, static_cast<float>(fontSize), pixelsPerUnit), frame}).first;
    found->second.lastFrame = frame;
    return found->second.texture.texture ? &found->second.texture : nullptr;
}

void TextCache::Sweep(int frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastFrame <= kKeepFrames) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture.texture);
        it = entries_.erase(it);
    }
}

// Lays the runs out line by line, each line centred, and uploads the picture.
TextTexture TextCache::Render(std::string_view text, float fontSize, float pixelsPerUnit) {
    SplitTextRuns(text, fontSize, runs_);
    struct Piece {
        SDL_Surface* surface;
        int line;
    };
    std::vector<Piece> pieces;
    // Both vectors grow together, one entry per line, so a piece's line is the last index at the
    // time it is made.
    std::vector<int> lineWidths{0}, lineHeights{0};
    for (const TextRun& run : runs_) {
        if (run.lineBreak) {
            lineWidths.push_back(0);
            lineHeights.push_back(0);
        }
        TTF_Font* font = fonts_.Font(static_cast<int>(std::lround(run.size * pixelsPerUnit)));
        if (!font) continue;
        const std::string piece(run.text);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, piece.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) continue;
        // On little-endian machines this format lies in memory as R, G, B, A bytes, which is what
        // the GL_RGBA upload below reads.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) continue;
        pieces.push_back({surface, static_cast<int>(lineWidths.size()) - 1});
        lineWidths.back() += surface->w;
        lineHeights.back() = std::max(lineHeights.back(), surface->h);
    }
    TextTexture out;
    for (std::size_t i = 0; i < lineWidths.size(); ++i) {
        out.width = std::max(out.width, lineWidths[i]);
        out.height += lineHeights[i];
    }
    // The pieces are freed on this path as well; the returned texture 0 makes Get answer null.
    if (out.width == 0 || out.height == 0) {
        for (Piece& piece : pieces) SDL_FreeSurface(piece.surface);
        return {};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    int line = -1, x = 0, top = 0;
    for (Piece& piece : pieces) {
        while (line < piece.line) {
            if (line >= 0) top += lineHeights[static_cast<std::size_t>(line)];
            ++line;
            x = (out.width - lineWidths[static_cast<std::size_t>(line)]) / 2;
        }
        // Runs of one line share its baseline, roughly: smaller runs sit at the bottom.
        const int y0 = top + lineHeights[static_cast<std::size_t>(line)] - piece.surface->h;
        SDL_LockSurface(piece.surface);
        for (int row = 0; row < piece.surface->h; ++row) {
            // The pitch is in bytes and may include padding, so rows are found by bytes and copied
            // by pixels.
            const auto* source = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(piece.surface->pixels) +
                                                                        row * piece.surface->pitch);
            std::copy(source, source + piece.surface->w,
                      pixels.begin() + static_cast<std::ptrdiff_t>((y0 + row) * out.width + x));
        }
        SDL_UnlockSurface(piece.surface);
        x += piece.surface->w;
        SDL_FreeSurface(piece.surface);
    }
    glGenTextures(1, &out.texture);
    glBindTexture(GL_TEXTURE_2D, out.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, out.width, out.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return out;
}
