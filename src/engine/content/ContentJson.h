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
// Equal and of the same kinds all the way down (json's == takes 1, 1u and 1.0 for one another, and
// 0.0 for -0.0): what "gives exactly what the checked parser gives" means, for the tests and fuzzer.
bool SameDocument(const nlohmann::json& a, const nlohmann::json& b);
}  // namespace ContentJson
