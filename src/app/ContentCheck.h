#pragma once
// Checks every shipped scene of the build list, every prefab and every resource file.
#include <string>
#include <vector>

struct ContentReport {
    int scenes = 0;
    int prefabs = 0;
    int resources = 0;
    std::vector<std::string> problems;  // "file: object path: field: message"
};

ContentReport CheckContent(const std::string& contentRoot);
