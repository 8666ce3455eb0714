/*
 * Loads named clips from the content folder and keeps them, along with the output that sounds are
 * played through. Load looks in the cache first, then resolves the name to a path, reads the file
 * into a buffer shared by successive loads, decodes it and stores the result. Failures are
 * remembered as well, so a bad name costs one attempt at the disk but warns at each request. The
 * output pointer is replaced by a silent one whenever it would be left null.
 */
#include "engine/audio/AudioSystem.h"

#include <limits>
#include <string>

#include "engine/audio/SilentAudioOutput.h"
#include "engine/audio/WavReader.h"
#include "engine/content/ContentPaths.h"
#include "engine/loop/Engine.h"
#include "engine/validate/WholeFile.h"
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
    // The empty entry goes in before anything can fail, so each early return below leaves the
    // failure recorded. The reference stays valid because a map does not move its elements.
    AudioClip& slot = clips_[std::string(name)];
    const auto path = ContentPaths::Resolve(root_, "sounds", name, ".wav");
    if (!path) return Failed(name, "is not a valid clip name");
    switch (WholeFile::Read(*path, std::numeric_limits<std::size_t>::max(), fileBytes_)) {
        case WholeFile::Result::Read: break;
        case WholeFile::Result::Missing: return Failed(name, "does not exist");
        case WholeFile::Result::NotRegular: return Failed(name, "is not a file");
        case WholeFile::Result::TooLarge: return Failed(name, "is too large");
        case WholeFile::Result::Unreadable: return Failed(name, "cannot be read");
    }
    auto data = std::make_shared<AudioClipData>();
    data->name = std::string(name);
    if (const std::string error = DecodeWav(fileBytes_, *data); !error.empty()) return Failed(name, "is unreadable: " + error);
    // Only a fully decoded clip reaches the cache; data from a failed decode is dropped with its
    // pointer.
    slot = AudioClip(std::move(data));
    return slot;
}

std::unique_ptr<AudioOutput> AudioSystem::TakeOutput() {
    // Moving leaves output_ null, and output() dereferences it unchecked, so a replacement is
    // installed before returning.
    std::unique_ptr<AudioOutput> taken = std::move(output_);
    output_ = std::make_unique<SilentAudioOutput>();
    return taken;
}
