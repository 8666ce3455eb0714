#include "engine/audio/AudioSystem.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/SilentAudioOutput.h"
#include "engine/audio/WavReader.h"
#include "engine/content/ContentPaths.h"
#include "engine/loop/Engine.h"
#include "platform/Log.h"

namespace {
AudioClip Failed(std::string_view name, const std::string& why) {
    Log::Warning("Audio clip '" + std::string(name) + "' " + why);
    return AudioClip();
}

// Everything the stream holds, read in large blocks (a byte at a time was most of a level's load).
// The size on disk is only a first guess: whatever the stream gives up to its end is what counts.
std::vector<unsigned char> ReadAll(std::ifstream& file, const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t expected = std::filesystem::file_size(path, ec);
    std::vector<unsigned char> bytes;
    std::size_t block = !ec && expected > 0 && expected < (64u << 20) ? static_cast<std::size_t>(expected) + 1 : 64u << 10;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + block);
        const std::streamsize got = file.rdbuf()->sgetn(reinterpret_cast<char*>(bytes.data() + at),
                                                        static_cast<std::streamsize>(block));
        bytes.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < static_cast<std::streamsize>(block)) return bytes;
        block = 64u << 10;
    }
}
}  // namespace

AudioSystem::AudioSystem(std::string root) : root_(std::move(root)), output_(std::make_unique<SilentAudioOutput>()) {}

AudioSystem& AudioSystem::Of(Engine& engine) {
    return engine.GetOrAddSystem<AudioSystem>([] { return std::make_unique<AudioSystem>(ContentPaths::Root()); });
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

AudioClip AudioSystem::Load(std::string_view name) {
    if (const auto it = clips_.find(name); it != clips_.end()) {
        if (!it->second) return Failed(name, "could not be loaded");
        return it->second;
    }
    AudioClip& slot = clips_[std::string(name)];
    const auto path = ContentPaths::Resolve(root_, "sounds", name, ".wav");
    if (!path) return Failed(name, "is not a valid clip name");
    std::ifstream file(*path, std::ios::binary);
    if (!file) return Failed(name, "does not exist");
    const std::vector<unsigned char> bytes = ReadAll(file, *path);
    auto data = std::make_shared<AudioClipData>();
    data->name = std::string(name);
    if (const std::string error = DecodeWav(bytes, *data); !error.empty()) return Failed(name, "is unreadable: " + error);
    slot = AudioClip(std::move(data));
    return slot;
}

std::unique_ptr<AudioOutput> AudioSystem::TakeOutput() {
    std::unique_ptr<AudioOutput> taken = std::move(output_);
    output_ = std::make_unique<SilentAudioOutput>();
    return taken;
}
