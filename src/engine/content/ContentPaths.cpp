/*
 * Builds the ordered list of folders content may sit in, picks the first that holds
 * scenes/Loading.json, and turns names into file paths below a root. Only the override string is
 * kept between calls: Find and Root go through the environment and the disk again each time, so
 * SetOverride takes effect from the next call. Resolve puts a name through IsSafeName before
 * joining it to the root.
 */
#include "engine/content/ContentPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ContentPaths {
namespace {
std::string& Override() {
    static std::string dir;
    return dir;
}

fs::path ExecutableFolder() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    // An unreadable link gives an empty path, and Candidates then leaves out both entries that
    // depend on the executable.
    return error ? fs::path() : exe.parent_path();
}

bool Inside(const fs::path& path, const fs::path& folder) {
    // Whole path components are compared, without touching the disk: seen from /b/out, /b/out/bin
    // is "bin" and inside, while /b/outer is "../outer" and not.
    const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}
}  // namespace

void SetOverride(std::string dir) { Override() = std::move(dir); }

std::vector<std::string> Candidates() {
    std::vector<std::string> dirs;
    if (!Override().empty()) dirs.push_back(Override());
    const fs::path exeFolder = ExecutableFolder();
    if (!exeFolder.empty()) dirs.push_back((exeFolder.parent_path() / "share" / "escape").string());
    if (const char* dir = std::getenv("ESCAPE_CONTENT_DIR"); dir && *dir) dirs.push_back(dir);
    if (!exeFolder.empty() && Inside(exeFolder, ESCAPE_BUILD_DIR)) dirs.push_back(ESCAPE_DEFAULT_CONTENT_DIR);
    return dirs;
}

bool HoldsContent(const std::string& dir) {
    std::error_code error;
    return fs::is_regular_file(fs::path(dir) / "scenes" / "Loading.json", error);
}

std::optional<std::string> Find() {
    for (const std::string& dir : Candidates())
        if (HoldsContent(dir)) return dir;
    return std::nullopt;
}

std::string Root() {
    if (std::optional<std::string> found = Find()) return *found;
    const std::vector<std::string> dirs = Candidates();
    return dirs.empty() ? std::string(ESCAPE_DEFAULT_CONTENT_DIR) : dirs.back();
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // After the last part find gives npos, which is cut to the size: "a/b" yields "a" and "b",
        // then start is 4 and the loop ends.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (char c : name)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::optional<std::string> Resolve(const std::string& root, std::string_view folder, std::string_view name,
                                   std::string_view extension) {
    if (!IsSafeName(name)) return std::nullopt;
    return root + "/" + std::string(folder) + "/" + std::string(name) + std::string(extension);
}

}  // namespace ContentPaths
