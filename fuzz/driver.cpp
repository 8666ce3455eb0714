// Driver scripts: any document is read into actions or refused with problems, never a crash; every
// kind of action the game registers is known, so each one's argument checks are reached.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/GameActions.h"
#include "engine/driver/DriverScript.h"
#include "engine/driver/Trace.h"
#include "engine/loop/Engine.h"
#include "engine/validate/JsonCheck.h"

namespace {
struct Fixture {
    Engine engine{EngineOptions::Quiet()};
    Trace trace{engine};
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    nlohmann::json script;
    std::string error;
    if (!JsonCheck::Parse(std::string_view(reinterpret_cast<const char*>(data), size), script, error)) return 0;
    HeadlessDriver driver(&fixture.trace);
    RegisterCoreActions(driver);
    RegisterInspectActions(driver);
    RegisterGameActions(driver, fixture.trace);
    driver.Load(script, "fuzz.json");
    return 0;
}
