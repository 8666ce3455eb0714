#pragma once
// Writes a whole file through a temporary one, so that a crash or a full disk never leaves half a
// file where a good one was: saves, and the bakes stored beside the content.
#include <string>
#include <string_view>

// False when the file could not be written; the old one, if any, is then as it was.
bool ReplaceFile(const std::string& path, std::string_view bytes);
