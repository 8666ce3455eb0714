// `escape check`: every scene of the build list, every prefab and every resource, all problems listed.
#include <cstdio>

#include "app/Commands.h"
#include "app/ContentCheck.h"
#include "engine/content/ContentPaths.h"

// Problems go to standard output like the summary, and they alone decide the exit code: a run with
// notes but no problems still returns 0.
int RunCheck(const CommandLine& line) {
    const std::string root = line.contentDir.empty() ? ContentPaths::Root() : line.contentDir;
    // The whole check ends before anything is printed, so the closing line can give final counts
    // after the list.
    const ContentReport report = CheckContent(root);
    for (const std::string& problem : report.problems) std::printf("%s\n", problem.c_str());
    for (const std::string& note : report.notes) std::printf("note: %s\n", note.c_str());
    std::printf("checked %d scenes, %d prefabs, %d resources, %d models, %d textures in %s: %zu problem%s\n",
                report.scenes, report.prefabs, report.resources, report.models, report.textures, root.c_str(),
                report.problems.size(), report.problems.size() == 1 ? "" : "s");
    return report.problems.empty() ? 0 : 1;
}
