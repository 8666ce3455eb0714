#pragma once
// The running engine's audio: the clips loaded so far (each read from content once) and the output
// the sources play through (silent until a platform or a test installs another).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/loop/EngineSystem.h"
#include "engine/validate/WholeFile.h"
#include "platform/AudioClip.h"
#include "platform/AudioOutput.h"

class Engine;

class AudioSystem : public EngineSystem {
public:
    // `root` is the content folder; clips sit in its "sounds" folder as <name>.wav.
    explicit AudioSystem(std::string root);
    // The running engine's, added on first use with the default content folder.
    static AudioSystem& Of(Engine& engine);

    AudioOutput& output() { return *output_; }
    void SetOutput(std::unique_ptr<AudioOutput> output);
    // Hands over the current output (to wrap it, say), leaving a silent one in its place.
    std::unique_ptr<AudioOutput> TakeOutput();
    // An empty clip (after a warning naming it) when missing, unsafe or unreadable.
    AudioClip Load(std::string_view name);
    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::unique_ptr<AudioOutput> output_;
    std::map<std::string, AudioClip, std::less<>> clips_;  // failures are kept as empty clips
    WholeFile::Bytes fileBytes_;  // each clip's file in turn, kept so that loading reuses its pages
};
