#pragma once
// The analytics SDK's settings object: one entry per target platform, each with its game key, secret
// key and build text. Initialisation reads the keys of the first entry.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

enum class AnalyticsPlatform { Android, IPhone };

struct AnalyticsPlatformKeys {
    AnalyticsPlatform platform = AnalyticsPlatform::Android;
    std::string gameKey;
    // Never logged, printed or stored.
    std::string secretKey;
    std::string build;
};

class AnalyticsSettings {
public:
    std::vector<AnalyticsPlatformKeys> platforms;

    void AddPlatform(AnalyticsPlatform platform) { platforms.push_back({platform, {}, {}, {}}); }
    void RemovePlatformAtIndex(std::size_t index) {
        if (index < platforms.size()) platforms.erase(platforms.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void ClearPlatforms() { platforms.clear(); }
    // Out-of-range indices change nothing.
    void UpdateGameKey(std::size_t index, std::string key) {
        if (index < platforms.size()) platforms[index].gameKey = std::move(key);
    }
    void UpdateSecretKey(std::size_t index, std::string key) {
        if (index < platforms.size()) platforms[index].secretKey = std::move(key);
    }
    void UpdateBuild(std::size_t index, std::string build) {
        if (index < platforms.size()) platforms[index].build = std::move(build);
    }
};
