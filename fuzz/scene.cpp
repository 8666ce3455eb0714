// Scene and prefab files: the input is both the scene and a prefab it may name ("Fuzz"), so prefab
// cycles and merges are reached, with every game component known and the shipped prefabs beside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameContentFixture.h"

namespace fs = std::filesystem;

namespace {
// The shipped prefabs are copied, since the harness writes its own beside them.
struct Fixture : GameContentFixture {
    Fixture() : GameContentFixture("scene", {"scenes", "prefabs"}, {"resources", "sounds", "scripts", "models", "textures", "nav", "icons"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(shipped() / "prefabs", ec))
            fs::copy_file(entry.path(), root + "/prefabs/" + entry.path().filename().string(),
                          fs::copy_options::overwrite_existing, ec);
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
