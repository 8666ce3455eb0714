#pragma once
// Writes 16-bit mono PCM as a RIFF WAVE file.
#include <string>
#include <vector>

inline constexpr int kSampleRate = 22050;

// Samples are in [-1, 1]; anything outside is clipped. False when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples);
