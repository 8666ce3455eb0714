#pragma once
// Reading JSON the game did not write itself: limits checked before parsing, nothing thrown, and
// values taken only when their type and range fit the field they are for.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace JsonCheck {
constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr int kMaxDepth = 256;

// The deepest nesting of lists and objects in `text`, counted without parsing; stops counting once
// past `stopAbove`, so a hostile file costs one pass.
int NestingDepth(std::string_view text, int stopAbove = kMaxDepth);

// Reads a whole file of at most kMaxFileBytes. On failure `error` says why ("cannot be read", ...).
bool ReadFile(const std::string& path, std::string& out, std::string& error);
// Parses `text` after checking its size and depth; on failure `error` says why.
bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
// Both of the above.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

// "a string", "an integer", "a list", ... for messages.
const char* Kind(const nlohmann::json& value);

// A number that fits a float without becoming infinite.
std::optional<float> Float(const nlohmann::json& value);
// A whole number within the 32-bit range.
std::optional<int> Int32(const nlohmann::json& value);
// Any finite number within [min, max].
std::optional<double> Number(const nlohmann::json& value, double min, double max);
}  // namespace JsonCheck
