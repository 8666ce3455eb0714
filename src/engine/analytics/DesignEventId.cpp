/*
 * Checks a design event identifier part by part from the left and returns the first problem found,
 * or an empty string when it is valid.
 */
#include "engine/analytics/DesignEventId.h"

namespace {
// Both limits are also spelled out as numbers in the problem texts below, so change them together.
constexpr std::size_t kMaxParts = 5;
constexpr std::size_t kMaxPartLength = 32;

bool Allowed(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case ' ': case '-': case '_': case '.': case '(': case ')': case '!': case '?': return true;
        default: return false;
    }
}

std::string PartProblem(std::string_view part, std::size_t index) {
    const std::string which = "part " + std::to_string(index + 1);
    if (part.empty()) return which + " is empty";
    if (part.size() > kMaxPartLength) return which + " is longer than 32 characters";
    for (char c : part)
        if (!Allowed(c)) return which + " holds a character other than letters, digits, space and - _ . ( ) ! ?";
    return {};
}
}  // namespace

std::string DesignEventIdProblem(std::string_view id) {
    std::size_t index = 0;
    std::size_t begin = 0;
    while (true) {
        // Tested before the part is read, so a sixth part is refused whatever it holds.
        if (index == kMaxParts) return "more than 5 parts";
        const std::size_t end = id.find(':', begin);
        const std::string_view part = id.substr(begin, end == std::string_view::npos ? id.npos : end - begin);
        if (std::string problem = PartProblem(part, index); !problem.empty()) return problem;
        if (end == std::string_view::npos) return {};
        // After a trailing ':' this equals id.size(), which substr accepts, so "a:" is reported as
        // "part 2 is empty".
        begin = end + 1;
        ++index;
    }
}
