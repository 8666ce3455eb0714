#pragma once
// Where audio sources send their sound: the mixer of the desktop build, a recorder for tests, or
// silence. Each source has at most one current voice; one-shots mix over it.
class AudioClip;
class AudioSource;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts the source's current voice from the clip's start, replacing what it played.
    virtual void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
    // Silences the source: its voice and its one-shots.
    virtual void Stop(const AudioSource& source) = 0;
    virtual void SetVolume(const AudioSource& source, float volume) = 0;
};
