/*
 * Turns raw trace lines, each a JSON object, into readable text. SummarizeTrace parses and counts
 * each line, asks Describe for its wording, and ends with totals per kind.
 */
#include "app/TraceSummary.h"

#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

namespace {
// An empty result means the line is counted but not printed. Ad steps other than the four named
// here and plain "message" logs end up that way.
std::string Describe(const nlohmann::json& line) {
    const std::string kind = line.value("kind", "");
    if (kind == "scene") return "scene " + line.value("name", "");
    if (kind == "button") return "pressed " + line.value("object", "");
    if (kind == "analytics") return "analytics " + line.value("event", "");
    if (kind == "open") return "opened " + line.value("address", "");
    if (kind == "ad") {
        const std::string what = line.value("do", "");
        if (what != "show" && what != "close" && what != "reward" && what != "failed") return {};
        return "ad " + what + " " + line.value("format", "") + " " + line.value("unit", "");
    }
    if (kind == "log" && line.value("level", "") != "message") return line.value("level", "") + ": " + line.value("text", "");
    return {};
}
}  // namespace

std::string SummarizeTrace(const std::vector<std::string>& lines) {
    std::string text;
    std::map<std::string, int> counts;
    for (const std::string& raw : lines) {
        const nlohmann::json line = nlohmann::json::parse(raw, nullptr, false);
        // Parsing is told not to throw, so a line that is not JSON is dropped before it is
        // counted.
        if (line.is_discarded()) continue;
        ++counts[line.value("kind", "?")];
        const std::string what = Describe(line);
        if (what.empty()) continue;
        char stamp[32];
        // Frame 12 at time "1.50" is padded to fixed columns so the descriptions line up; an
        // overlong time is cut to fit the buffer.
        std::snprintf(stamp, sizeof stamp, "frame %6d  t=%-9s ", line.value("frame", 0), line.value("time", "").c_str());
        text += stamp + what + "\n";
    }
    text += "trace:";
    for (const auto& [kind, count] : counts) text += " " + std::to_string(count) + " " + kind;
    return text + "\n";
}
