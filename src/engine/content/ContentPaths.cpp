/*
 * Chooses the content root and joins it with folder, name and extension into a path. Only the name
 * is checked, and the disk is not touched, so a resolved path may name a missing file.
 */
#include "engine/content/ContentPaths.h"

#include <cstdlib>

namespace ContentPaths {

std::string Root() {
    if (const char* dir = std::getenv("ESCAPE_CONTENT_DIR"); dir && *dir) return dir;
    return ESCAPE_DEFAULT_CONTENT_DIR;
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    // Checks each part between slashes: "a/b" gives "a" and "b", while "a//b" fails on the empty
    // part in the middle.
    while (start <= name.size()) {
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
