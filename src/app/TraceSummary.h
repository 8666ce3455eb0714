#pragma once
// A person's reading of a trace: the moments that matter (scenes, presses, analytics events, ads,
// addresses), then how many of each kind of line there were.
#include <string>
#include <vector>

std::string SummarizeTrace(const std::vector<std::string>& lines);
