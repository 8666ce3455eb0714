// Scene bakes: the input is the bake of the shipped Loading scene, signed again so that a change gets
// past the checksum to the reader's own checks. Whatever it says, the loader either builds the scene
// (from the bake or from its files) or names its problems, and never reads outside what it holds.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "GameContentFixture.h"
#include "engine/content/SceneBake.h"
#include "engine/validate/ContentHash.h"

namespace {
struct Fixture : GameContentFixture {
    Fixture()
        : GameContentFixture("scenebake", {"baked"},
                             {"scenes", "prefabs", "resources", "sounds", "scripts", "models", "textures", "nav", "icons"}) {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= 8) {
        const std::uint64_t hash = ContentHash(std::string_view(bytes).substr(0, bytes.size() - 8));
        for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>(hash >> (8 * i));
    }
    std::ofstream(SceneBakePath(fixture.root, "Loading"), std::ios::binary | std::ios::trunc) << bytes;
    SceneLoader loader(fixture.root, fixture.registry);
    fixture.engine.SetBuilding(true);  // built asleep, as a check builds
    loader.Build("Loading", fixture.engine);
    fixture.engine.DiscardObjectsFrom(0);
    fixture.engine.SetBuilding(false);
    return 0;
}
