#pragma once
// Where content lives, and the one rule for turning a name into a file: a name is a plain relative
// name inside its content folder and can never reach outside it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ContentPaths {
// The folders content is looked for in, in order: the one named with SetOverride (--content-dir);
// "<the executable's folder>/../share/escape", where an install puts it; ESCAPE_CONTENT_DIR; and the
// source tree's content folder, but only while the executable still runs from its build folder, so an
// installed or moved binary never picks up a stray checkout.
std::vector<std::string> Candidates();
// The first candidate that holds content (its scenes/Loading.json), or nothing.
std::optional<std::string> Find();
// Find(), or else the last candidate, so a caller that only builds paths still gets one; commands
// that need content use Find() and report Candidates() when it fails.
std::string Root();
// Makes `dir` the first candidate (empty clears it).
void SetOverride(std::string dir);
bool HoldsContent(const std::string& dir);
// "<root>/<folder>/<name><extension>", or nothing when `name` is empty, absolute, or climbs out.
std::optional<std::string> Resolve(const std::string& root, std::string_view folder, std::string_view name,
                                   std::string_view extension);
bool IsSafeName(std::string_view name);
}  // namespace ContentPaths
