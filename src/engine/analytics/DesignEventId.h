#pragma once
// The analytics service's rule for design event identifiers: one to five parts joined by ':', each
// part 1 to 32 characters of letters, digits, space and - _ . ( ) ! ?
#include <string>
#include <string_view>

// Empty when `id` is valid, otherwise why it is not.
std::string DesignEventIdProblem(std::string_view id);
inline bool IsValidDesignEventId(std::string_view id) { return DesignEventIdProblem(id).empty(); }
