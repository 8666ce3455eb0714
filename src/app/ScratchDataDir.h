#pragma once
// Runs that only show the game (a screenshot, the demo) must never touch the player's save: unless a
// folder is named they get a fresh temporary one, removed again when the run ends.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

class ScratchDataDir {
public:
    explicit ScratchDataDir(const std::string& named, const char* purpose) {
        if (!named.empty()) {
            path_ = named;
            return;
        }
        namespace fs = std::filesystem;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        const fs::path dir = fs::temp_directory_path() /
                             (std::string("escape-") + purpose + "-" + std::to_string(::getpid()) + "-" + std::to_string(stamp));
        std::error_code ec;
        fs::create_directories(dir, ec);
        path_ = dir.string();
        owned_ = true;
    }
    ~ScratchDataDir() {
        std::error_code ec;
        if (owned_) std::filesystem::remove_all(path_, ec);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool owned_ = false;
};
