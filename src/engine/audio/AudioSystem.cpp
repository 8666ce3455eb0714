/*
 * Loads clips by name from the content folder, caches the result and owns the output that sources
 * play through. Of gives access to the engine's single instance, creating it on demand. The output
 * is never null: wherever one is removed, a silent one takes its place, so output() can
 * dereference it freely.
 */
#include "engine/audio/AudioSystem.h"

#include <fstream>
#include <iterator>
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
    // The empty entry goes in before any check, so every failure below leaves it behind. The next
    // call for that name then warns and returns without touching the disk.
    AudioClip& slot = clips_[std::string(name)];
    const auto path = ContentPaths::Resolve(root_, "sounds", name, ".wav");
    if (!path) return Failed(name, "is not a valid clip name");
    std::ifstream file(*path, std::ios::binary);
    if (!file) return Failed(name, "does not exist");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto data = std::make_shared<AudioClipData>();
    data->name = std::string(name);
    if (const std::string error = DecodeWav(bytes, *data); !error.empty()) return Failed(name, "is unreadable: " + error);
    slot = AudioClip(std::move(data));
    return slot;
}

// The silent replacement keeps output() valid while the caller wraps the old output and passes it
// to SetOutput.
std::unique_ptr<AudioOutput> AudioSystem::TakeOutput() {
    std::unique_ptr<AudioOutput> taken = std::move(output_);
    output_ = std::make_unique<SilentAudioOutput>();
    return taken;
}
