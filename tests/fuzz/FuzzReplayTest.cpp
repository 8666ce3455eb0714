// Replays a harness's seeds and regression inputs; a harness traps on a broken invariant, and the
// sanitizer build turns a bad read into a failure, so each input that once crashed is a test case.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
std::vector<std::filesystem::path> Inputs() {
    std::vector<std::filesystem::path> files;
    std::stringstream folders(ESCAPE_FUZZ_INPUTS);
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

// The suite is named after the harness (FuzzReplay_scene, ...): one macro step expands the name.
#define ESCAPE_REPLAY_TEST(suite) TEST(suite, EverySeedAndRegressionInputPasses)
ESCAPE_REPLAY_TEST(ESCAPE_FUZZ_SUITE) {
    const auto files = Inputs();
    EXPECT_FALSE(files.empty()) << "no inputs for " ESCAPE_FUZZ_HARNESS;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}
}  // namespace
