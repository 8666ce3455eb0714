#pragma once
// Side-by-side benchmarks: each case is registered once per side as "<side>/<case>", the project's side
// named "escape". After the runs, a table gives each case's time per item on every side and the ratio
// escape/side, so one process measures both under the same machine load.
#include <benchmark/benchmark.h>

#include <string>

namespace peers {
inline constexpr const char* kProject = "escape";

// Time per item is read from the items_per_second counter; set it with SetItemsProcessed.
int RunAndPrintTable(int argc, char** argv, const std::string& title);
}  // namespace peers
