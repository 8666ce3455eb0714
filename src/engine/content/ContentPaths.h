#pragma once
// Where content lives, and the one rule for turning a name into a file: a name is a plain relative
// name inside its content folder and can never reach outside it.
#include <optional>
#include <string>
#include <string_view>

namespace ContentPaths {
// ESCAPE_CONTENT_DIR if set, else the content folder the build was configured with.
std::string Root();
// "<root>/<folder>/<name><extension>", or nothing when `name` is empty, absolute, or climbs out.
std::optional<std::string> Resolve(const std::string& root, std::string_view folder, std::string_view name,
                                   std::string_view extension);
bool IsSafeName(std::string_view name);
}  // namespace ContentPaths
