#pragma once
// Decodes RIFF WAVE files with 8- or 16-bit integer or 32-bit float PCM into 16-bit samples.
#include <span>
#include <string>

#include "platform/AudioClip.h"

// Returns an empty string on success, else why the bytes are not a usable WAV file.
std::string DecodeWav(std::span<const unsigned char> bytes, AudioClipData& out);
