/*
 * Plays audio through SDL_mixer, or falls back to a silent output when no device opens. Play gives
 * a source a lasting channel from the reserved low range, while PlayOneShot lets the mixer choose
 * among the others. Both get their sound from Chunk, which converts a clip on first use and caches
 * it by its data pointer. Stop and SetVolume find a source's sounds again through voices_ and
 * oneShots_.
 */
#include "engine/audio/MixerAudioOutput.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/audio/SilentAudioOutput.h"
#include "platform/AudioClip.h"
#include "platform/Log.h"

namespace {
// Voices take the low channels, one per source; one-shots the rest.
constexpr int kChannels = 48;
// Leaves 32 of the 48 channels for one-shots.
constexpr int kVoiceChannels = 16;

// Scales [0, 1] to the mixer's range of 0 to 128, so 0.5 becomes 64.
int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }
}  // namespace

std::unique_ptr<AudioOutput> MixerAudioOutput::Open() {
    std::string problem;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        problem = Mix_GetError();
        // The audio subsystem did start in this branch, so its initialisation is undone before
        // falling back.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!problem.empty()) {
        Log::Warning("No sound device (" + problem + "): the game plays silently");
        return std::make_unique<SilentAudioOutput>();
    }
    Mix_AllocateChannels(kChannels);
    // Reserved channels are skipped when the mixer picks a free one, so a one-shot cannot take a
    // source's voice.
    Mix_ReserveChannels(kVoiceChannels);
    return std::unique_ptr<AudioOutput>(new MixerAudioOutput());
}

MixerAudioOutput::~MixerAudioOutput() {
    // Playback must end before the chunks are freed. Mix_FreeChunk leaves the sample bytes alone
    // here, as they belong to the vectors in chunks_, which outlive this body.
    Mix_HaltChannel(-1);
    for (auto& [data, converted] : chunks_) Mix_FreeChunk(converted.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioOutput::Chunk(const AudioClip& clip) {
    const AudioClipData* data = clip.data();
    if (!data || data->samples.empty()) return nullptr;
    auto found = chunks_.find(data);
    if (found != chunks_.end()) return found->second.chunk;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    SDL_AudioCVT cvt;
    Converted converted;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(data->channels), data->frequency, format,
                          static_cast<Uint8>(channels), frequency) >= 0) {
        const std::size_t length = data->samples.size() * sizeof(std::int16_t);
        cvt.len = static_cast<int>(length);
        // SDL converts in place, so the buffer needs room for the largest intermediate size, len
        // times len_mult; it is trimmed to the real length afterwards.
        converted.bytes.resize(length * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(converted.bytes.data(), data->samples.data(), length);
        cvt.buf = converted.bytes.data();
        if (SDL_ConvertAudio(&cvt) == 0) {
            converted.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
            converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
        }
    }
    // The chunk points into converted.bytes, and moving a vector keeps its buffer, so the pointer
    // stays valid. A failed conversion is cached as null and not tried again.
    return chunks_.emplace(data, std::move(converted)).first->second.chunk;
}

int MixerAudioOutput::ChannelOf(const AudioSource& source) {
    auto found = voices_.find(&source);
    if (found != voices_.end()) return found->second;
    // More sources than voice channels share them round the clock; the newest wins.
    const int channel = nextChannel_++ % kVoiceChannels;
    // The previous owner loses its entry, so its later Stop or SetVolume cannot affect the new
    // owner's sound.
    for (auto it = voices_.begin(); it != voices_.end();)
        it = it->second == channel ? voices_.erase(it) : std::next(it);
    voices_.emplace(&source, channel);
    return channel;
}

void MixerAudioOutput::Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) {
    const int channel = ChannelOf(source);
    // Halted before the clip is looked up, so a clip that cannot be played leaves silence rather
    // than the old sound.
    Mix_HaltChannel(channel);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudioOutput::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy: the shot is dropped, as a phone's mixer would
    Mix_Volume(channel, MixVolume(volume));
    // Drops finished shots, and any older entry for this channel, whose owner could otherwise stop
    // the new shot.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [channel](const auto& shot) { return shot.second == channel || !Mix_Playing(shot.second); }),
                    oneShots_.end());
    oneShots_.emplace_back(&source, channel);
}

// The voice entry stays, so the source gets the same channel next time unless another has taken it
// over.
void MixerAudioOutput::Stop(const AudioSource& source) {
    if (auto found = voices_.find(&source); found != voices_.end()) Mix_HaltChannel(found->second);
    for (const auto& [owner, channel] : oneShots_)
        if (owner == &source) Mix_HaltChannel(channel);
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [&](const auto& shot) { return shot.first == &source; }),
                    oneShots_.end());
}

void MixerAudioOutput::SetVolume(const AudioSource& source, float volume) {
    if (auto found = voices_.find(&source); found != voices_.end()) Mix_Volume(found->second, MixVolume(volume));
}
