// Scene and prefab files: the input is both the scene and a prefab it may name ("Fuzz"), so prefab
// cycles and merges are reached, with every game component known and the shipped prefabs beside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSetup.h"

namespace fs = std::filesystem;

namespace {
struct Fixture {
    std::string root;
    ComponentRegistry registry;
    Engine engine;
    Fixture() : engine(EngineOptions::Quiet()) {
        root = (fs::temp_directory_path() / ("escape-fuzz-scene-" + std::to_string(::getpid()))).string();
        fs::create_directories(root + "/scenes");
        fs::create_directories(root + "/prefabs");
        const fs::path shipped = ESCAPE_SHIPPED_CONTENT;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(shipped / "prefabs", ec))
            fs::copy_file(entry.path(), root + "/prefabs/" + entry.path().filename().string(),
                          fs::copy_options::overwrite_existing, ec);
        for (const char* folder : {"resources", "sounds", "scripts", "models", "textures", "nav", "icons"})
            if (fs::exists(shipped / folder)) fs::create_directory_symlink(shipped / folder, root + "/" + folder, ec);
        RegisterGameComponents(registry);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(fixture.root + "/scenes/Fuzz.json", std::ios::binary | std::ios::trunc) << text;
    std::ofstream(fixture.root + "/prefabs/Fuzz.json", std::ios::binary | std::ios::trunc) << text;
    SceneLoader loader(fixture.root, fixture.registry);  // fresh each time: prefabs are cached per loader
    loader.Check("Fuzz", fixture.engine);
    loader.CheckPrefab("Fuzz", fixture.engine);
    if (fixture.engine.objects().size() != 0) __builtin_trap();  // a check leaves nothing behind
    return 0;
}
