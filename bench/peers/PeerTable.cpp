/*
 * Runs the registered benchmarks and ends with a table setting the project's time per item beside
 * each peer's. Benchmark names have the form side/case, and results that share a case land in one
 * row, keyed by side. The reporter collects figures while the console output goes on as usual, and
 * the table is printed once all runs are over.
 */
#include "PeerTable.h"

#include <cstdio>
#include <map>
#include <vector>

namespace peers {
namespace {
struct Row {
    std::string caseName;
    std::map<std::string, double> nsPerItem;  // by side
};

// Keeps what the console shows and remembers each run's time per item (the median when repeated).
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            // Of the aggregates only the median is a typical time; a deviation, for example, would
            // make no sense in the table.
            if (aggregate && run.aggregate_name != "median") continue;
            auto items = run.counters.find("items_per_second");
            if (items == run.counters.end() || items->second.value <= 0) continue;
            const std::string name = run.run_name.str();
            // Splits at the first slash only, so "peer/Updates/1000" is side "peer" and case
            // "Updates/1000".
            const std::size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            const std::string side = name.substr(0, slash);
            const std::string caseName = name.substr(slash + 1);
            Row& row = Find(caseName);
            // A median replaces the single repetitions seen before it.
            if (aggregate || !row.nsPerItem.count(side) || !repeated_) row.nsPerItem[side] = 1e9 / items->second.value;
        }
    }
    void Print(const std::string& title) const {
        std::printf("\n%s (ns per item; ratio = escape / peer, lower is better for escape)\n", title.c_str());
        std::printf("| case | escape ns | peer | peer ns | ratio |\n|---|---|---|---|---|\n");
        for (const Row& row : rows_) {
            auto project = row.nsPerItem.find(kProject);
            for (const auto& [side, ns] : row.nsPerItem) {
                if (side == kProject) continue;
                // Without a figure for the project there is no ratio, so the peer's time stands
                // alone.
                if (project == row.nsPerItem.end()) {
                    std::printf("| %s | - | %s | %.2f | - |\n", row.caseName.c_str(), side.c_str(), ns);
                    continue;
                }
                std::printf("| %s | %.2f | %s | %.2f | %.2fx |\n", row.caseName.c_str(), project->second, side.c_str(), ns,
                            project->second / ns);
            }
        }
    }
    bool repeated_ = false;

private:
    // The reference holds only until the next new case, as `push_back` may move the rows.
    Row& Find(const std::string& caseName) {
        for (Row& row : rows_)
            if (row.caseName == caseName) return row;
        rows_.push_back({caseName, {}});
        return rows_.back();
    }
    std::vector<Row> rows_;
};
}  // namespace

int RunAndPrintTable(int argc, char** argv, const std::string& title) {
    TableReporter reporter;
    // Must come before Initialize, which removes the flags it recognises from `argv`.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).starts_with("--benchmark_repetitions")) reporter.repeated_ = true;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print(title);
    benchmark::Shutdown();
    return 0;
}
}  // namespace peers
