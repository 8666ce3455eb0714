#pragma once
// A scratch content folder for a harness, with every game component known and a quiet engine to
// build into. The shipped folders it only reads are linked; the ones it writes into are its own.
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/GameSetup.h"

struct GameContentFixture {
    std::string root;
    ComponentRegistry registry;
    Engine engine;

    GameContentFixture(const char* harness, std::initializer_list<const char*> own,
                       std::initializer_list<const char*> linked)
        : engine(EngineOptions::Quiet()) {
        namespace fs = std::filesystem;
        root = (fs::temp_directory_path() / ("escape-fuzz-" + std::string(harness) + "-" + std::to_string(::getpid()))).string();
        for (const char* folder : own) fs::create_directories(root + "/" + folder);
        std::error_code ec;
        for (const char* folder : linked)
            if (fs::exists(shipped() / folder)) fs::create_directory_symlink(shipped() / folder, root + "/" + folder, ec);
        RegisterGameComponents(registry);
    }
    ~GameContentFixture() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static std::filesystem::path shipped() { return ESCAPE_SHIPPED_CONTENT; }
};
