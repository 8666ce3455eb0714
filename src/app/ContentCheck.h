#pragma once
// Checks every shipped scene of the build list, every prefab, every resource file, model and texture.
#include <string>
#include <vector>

struct ContentReport {
    int scenes = 0;
    int prefabs = 0;
    int resources = 0;
    int models = 0;
    int textures = 0;
    std::vector<std::string> problems;  // "file: object path: field: message"
    std::vector<std::string> notes;     // worth knowing, not failures (a navigation bake to redo)
};

ContentReport CheckContent(const std::string& contentRoot);
