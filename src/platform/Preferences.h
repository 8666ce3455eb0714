#pragma once
// Persistent key/value store of integers, floats and strings, each read with a default.
// A key stored as another type reads as the default.
#include <string>
#include <string_view>

namespace Preferences {
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0.0f);
std::string GetString(std::string_view key, std::string_view fallback = "");
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes to disk now; otherwise changes are saved within a second and at quit.
void Save();
}  // namespace Preferences
