#pragma once
// The UI font opened at each pixel size it is asked for, and text measured with it. Needs no window
// or GL, so layout checks measure exactly what the renderer draws.
#include <map>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

class FontSet {
public:
    explicit FontSet(std::string fontPath);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    bool ok() const { return ok_; }
    // The font at a size in pixels (held within 4..400); none when the file cannot be opened.
    TTF_Font* Font(int pixels);
    // Width and height in pixels of one line of plain text.
    bool Measure(std::string_view text, int pixels, int& width, int& height);

private:
    std::string fontPath_;
    bool ok_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::string scratch_;  // the measured text, NUL-ended, reused
};
