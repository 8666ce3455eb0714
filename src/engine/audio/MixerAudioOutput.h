#pragma once
// The desktop's sound: each audio source's voice on a mixer channel of its own, one-shots on any
// free channel over it. Clips are converted to the device's format once each.
#include <map>
#include <memory>
#include <vector>

#include "platform/AudioOutput.h"

struct AudioClipData;
struct Mix_Chunk;

class MixerAudioOutput : public AudioOutput {
public:
    // The sound device, or a silent output after one warning when there is none (or the mixer fails).
    static std::unique_ptr<AudioOutput> Open();
    ~MixerAudioOutput() override;

    void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void Stop(const AudioSource& source) override;
    void SetVolume(const AudioSource& source, float volume) override;

private:
    MixerAudioOutput() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);
    int ChannelOf(const AudioSource& source);

    struct Converted {
        std::vector<unsigned char> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    // Clips are shared and live as long as the audio system; their data identifies them.
    std::map<const AudioClipData*, Converted> chunks_;
    std::map<const AudioSource*, int> voices_;
    std::vector<std::pair<const AudioSource*, int>> oneShots_;
    int nextChannel_ = 0;
};
