/*
 * Turns a file into a JSON tree in stages, each of which must pass before the next: a bounded
 * read, a depth scan, then the parse. A failed stage returns false and leaves its reason in the
 * error string. The value readers then take single values from the finished tree and check the
 * type before converting, answering nullopt on a mismatch, so their callers have no nlohmann type
 * error to catch.
 */
#include "engine/validate/JsonCheck.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/validate/WholeFile.h"

using nlohmann::json;

namespace JsonCheck {

int NestingDepth(std::string_view text, int stopAbove) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    // Brackets inside strings do not count, and an escaped quote does not end a string:
    // [{"a":"["}] has depth 2.
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // The new maximum is stored inside the condition, so with a limit of 256 the first
            // bracket too deep returns 257.
            if (++depth > deepest && (deepest = depth) > stopAbove) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
    switch (WholeFile::Read(path, kMaxFileBytes, out)) {
        case WholeFile::Result::Read: return true;
        case WholeFile::Result::TooLarge: error = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB"; break;
        case WholeFile::Result::Missing:
        case WholeFile::Result::NotRegular:
        case WholeFile::Result::Unreadable: error = "cannot be read"; break;
    }
    return false;
}

bool Parse(std::string_view text, json& out, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    if (NestingDepth(text) > kMaxDepth) {
        error = "nests lists and objects deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        // When the parse throws, the assignment is never reached and out keeps its earlier value.
        out = json::parse(text);
    } catch (const json::exception& failure) {
        error = std::string("is not valid JSON: ") + failure.what();
        return false;
    }
    return true;
}

bool ReadJsonFile(const std::string& path, json& out, std::string& error) {
    std::string text;
    return ReadFile(path, text, error) && Parse(text, out, error);
}

const char* Kind(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

std::optional<float> Float(const json& value) {
    // The range is tested as a double, before narrowing: 1e39 is beyond FLT_MAX (about 3.4e38) and
    // gives nullopt.
    const std::optional<double> number = Number(value, -FLT_MAX, FLT_MAX);
    if (!number) return std::nullopt;
    return static_cast<float>(*number);
}

std::optional<int> Int32(const json& value) {
    // Unsigned goes first because nlohmann also counts it as an integer: read as int64,
    // 18446744073709551615 would become -1 and pass the range test below.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(n);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<std::int64_t>();
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

std::optional<double> Number(const json& value, double min, double max) {
    if (!value.is_number()) return std::nullopt;
    const double n = value.get<double>();
    // NaN is neither below min nor above max, so only isfinite turns it away.
    if (!std::isfinite(n) || n < min || n > max) return std::nullopt;
    return n;
}

}  // namespace JsonCheck
