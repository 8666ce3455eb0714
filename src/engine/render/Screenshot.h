#pragma once
// Reads back what the current OpenGL framebuffer shows and writes it as a PNG.
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top

    // The colour at a pixel, each channel 0-255.
    void At(int x, int y, int& r, int& g, int& b) const;
};

Picture ReadFramebuffer(int width, int height);
// Returns false (and the reason) when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);
