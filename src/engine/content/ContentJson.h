#pragma once
// Parsing the JSON of scenes and prefabs, which is most of the time a level takes to load the first
// time. Gives exactly what JsonCheck::Parse gives (the same values of the same number kinds, the same
// limits, the same messages), reading the common shape of content straight into the document. Text
// it is not sure of (an error, a \u escape, bytes beyond ASCII, a number too large) goes to
// JsonCheck::Parse, which is the one authority on what a broken file is told.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ContentJson {
bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
}  // namespace ContentJson
