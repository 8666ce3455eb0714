// The preferences file: whatever loads must save and load again without a warning, with the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        const fs::path path = fs::temp_directory_path() / ("escape-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path.string();
    }();
    std::error_code ec;
    // The folder serves the whole process, so what the previous input left is removed before this
    // one is written.
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
    const std::string file = dir + "/preferences.json";
    std::ofstream(file, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);
    std::map<std::string, PreferenceStore::Value, std::less<>> loaded;
    {
        // The inner scope ends this store before `again` opens the same file.
        PreferenceStore store(file, [](const std::string&) {});
        loaded = store.values();
        store.Set("fuzz_written", static_cast<int>(size));
        if (!store.Save()) __builtin_trap();
        // Taken after `Set`, so the comparison below covers the added key: a 5-byte input must
        // come back with `fuzz_written` equal to 5.
        loaded = store.values();
    }
    bool warned = false;
    PreferenceStore again(file, [&](const std::string&) { warned = true; });
    if (warned || again.values() != loaded) __builtin_trap();
    return 0;
}
