// Clips from WAV files and the switch rules of audio sources, heard through the recording output.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/audio/WavReader.h"
#include "platform/AudioSource.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Writes the low byte first whatever the host's own byte order, as WAV requires: 36 becomes 36, 0,
// 0, 0. The cast to unsigned char keeps the low eight bits of each shifted value.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Copies exactly four characters and no terminating zero, so a tag must have at least four; this
// is why "fmt " carries a trailing space.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A WAV file with the given format and raw sample bytes; `claimed` overrides the data chunk size.
Bytes Wav(int encoding, int channels, int rate, int bits, const Bytes& samples, long claimed = -1) {
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, static_cast<std::uint32_t>(36 + samples.size()));
    PutTag(b, "WAVE");
    PutTag(b, "LIST");  // an odd-sized chunk before the format: padded to even
    Put32(b, 3);
    // Three bytes of content and one pad byte. A reader that stepped on by the declared size of 3
    // would look for the next tag one byte early and miss the format.
    b.insert(b.end(), {'a', 'b', 'c', 0});
    PutTag(b, "fmt ");
    // The size of the fields that follow in this chunk: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(b, 16);
    Put16(b, static_cast<std::uint16_t>(encoding));
    Put16(b, static_cast<std::uint16_t>(channels));
    Put32(b, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame below: 16-bit stereo at 44100 gives 176400 and 4.
    Put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(bits));
    PutTag(b, "data");
    // A claimed size changes only this field and never the bytes written, so a claim of 1000 over
    // 4 bytes makes a file that ends early.
    Put32(b, static_cast<std::uint32_t>(claimed >= 0 ? claimed : static_cast<long>(samples.size())));
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

Bytes Int16s(std::initializer_list<std::int16_t> values) {
    Bytes b;
    for (std::int16_t v : values) Put16(b, static_cast<std::uint16_t>(v));
    return b;
}

Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t bits;
        // Copies the bit pattern rather than converting the number, so 0.5f is stored as its
        // 32-bit float encoding.
        std::memcpy(&bits, &v, sizeof bits);
        Put32(b, bits);
    }
    return b;
}

// When `error` is set, `samples` and `channels` are not compared, so refused cases leave them
// empty and 0.
struct WavCase {
    const char* name;
    Bytes file;
    std::string error;  // empty: decodes
    std::vector<std::int16_t> samples;
    int channels;
};

TEST(WavReader, DecodesTheCommonFormatsAndRefusesTheRest) {
    // Every format ends up as 16-bit samples. Unsigned 8-bit data is centred on 128, so 255
    // becomes 127 * 256 and 0 becomes -128 * 256. Floats are scaled by 32767 and limited to the
    // range -1 to 1: 0.5 rounds up to 16384 and 2 gives 32767. Three samples in stereo are one
    // frame and a half, and only the whole frame is kept.
    const WavCase cases[] = {
        {"16-bit mono", Wav(1, 1, 22050, 16, Int16s({0, 1000, -32768})), "", {0, 1000, -32768}, 1},
        {"16-bit stereo", Wav(1, 2, 44100, 16, Int16s({1, 2, 3, 4})), "", {1, 2, 3, 4}, 2},
        {"8-bit", Wav(1, 1, 8000, 8, {128, 255, 0}), "", {0, 127 * 256, -128 * 256}, 1},
        {"float", Wav(3, 1, 48000, 32, Floats({0.5f, -1, 2})), "", {16384, -32767, 32767}, 1},
        {"truncated data keeps what is there", Wav(1, 1, 8000, 16, Int16s({5, 6}), 1000), "", {5, 6}, 1},
        {"half a stereo frame is dropped", Wav(1, 2, 8000, 16, Int16s({1, 2, 3})), "", {1, 2}, 2},
        {"24-bit", Wav(1, 1, 8000, 24, {1, 2, 3}), "unsupported sample format", {}, 0},
        {"no channels", Wav(1, 0, 8000, 16, {}), "bad channel count or rate", {}, 0},
        {"not a WAV", Bytes{'R', 'I', 'F', 'F', 0, 0}, "not a WAV file", {}, 0},
    };
    for (const WavCase& c : cases) {
        AudioClipData data;
        EXPECT_EQ(DecodeWav(c.file, data), c.error) << c.name;
        if (!c.error.empty()) continue;
        EXPECT_EQ(data.samples, c.samples) << c.name;
        EXPECT_EQ(data.channels, c.channels) << c.name;
    }
    // With no samples the file ends in the data chunk's 8-byte header, so cutting 8 bytes leaves a
    // good format with no data chunk at all.
    Bytes noData = Wav(1, 1, 8000, 16, {});
    noData.resize(noData.size() - 8);
    AudioClipData data;
    EXPECT_EQ(DecodeWav(noData, data), "no sample data");
}

class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(dir.path() + "/sounds");
        AudioSystem& audio = engine->AddSystem(std::make_unique<AudioSystem>(dir.path()));
        auto recording = std::make_unique<RecordingAudioOutput>();
        // The raw pointer is taken before the move, since the audio system owns the output
        // afterwards. The tests read the recorded events through it.
        heard = recording.get();
        audio.SetOutput(std::move(recording));
        // 0.1 s of silence at 8 kHz.
        WriteClip("Music", Wav(1, 1, 8000, 16, Bytes(1600, 0)));
        // 160 bytes are 80 samples, or 0.01 s, a tenth of Music's length.
        WriteClip("Click", Wav(1, 1, 8000, 16, Bytes(160, 0)));
    }
    void WriteClip(const std::string& name, const Bytes& bytes) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and a clip can be loaded right after it. The folder must already exist.
        std::ofstream(dir.path() + "/sounds/" + name + ".wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // `name` names the object, while the clip is Music whatever the name. The source is returned
    // without being played, so a test's first event is its own.
    AudioSource& Source(const char* name, bool loop) {
        AudioSource& source = Add<AudioSource>(Object(name));
        source.clip = AudioClip::Load("Music");
        source.loop = loop;
        return source;
    }
    std::vector<AudioEvent::Kind> Kinds() const {
        std::vector<AudioEvent::Kind> kinds;
        for (const AudioEvent& event : heard->events) kinds.push_back(event.kind);
        return kinds;
    }
    TempDir dir;
    RecordingAudioOutput* heard = nullptr;
};

using Kind = AudioEvent::Kind;

TEST_F(AudioFixture, ClipsLoadByNameOnceAndMissingOnesWarn) {
    const AudioClip music = AudioClip::Load("Music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music.name(), "Music");
    EXPECT_FLOAT_EQ(music.length(), 0.1f);
    EXPECT_EQ(AudioClip::Load("Music"), music);
    for (const char* bad : {"Missing", "../Music", "/tmp/Music"}) {
        EXPECT_FALSE(AudioClip::Load(bad)) << bad;
        // The name is looked for inside its quotes, so the warning must give it exactly as it was
        // asked for, path parts included.
        std::string quoted = "'";
        quoted.append(bad).append("'");
        EXPECT_TRUE(Logged(quoted, LogLevel::Warning)) << bad;
    }
    // Content sets clip fields by name through the same loader.
    const FieldType& field = *AudioSource::StaticType().FindField("clip")->type;
    AudioClip slot;
    // The field is set through an untyped pointer, and the result tells whether the name led to a
    // clip.
    EXPECT_TRUE(field.assignAsset(&slot, "Click"));
    EXPECT_EQ(slot.name(), "Click");
    EXPECT_FALSE(field.assignAsset(&slot, "Missing"));
}

// Files are read in blocks: a clip of several blocks, not a multiple of one, arrives whole and in order.
TEST_F(AudioFixture, LongClipLoadsEverySampleInOrder) {
    Bytes bytes;
    std::vector<std::int16_t> expected;
    // The file is larger than 200,000 bytes. Values rise by 7 and wrap at 65536, so they repeat
    // only after 65536 samples and a lost, doubled or swapped block shows up.
    for (int i = 0; i < 100'003; ++i) {
        expected.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(i * 7)));
        Put16(bytes, static_cast<std::uint16_t>(i * 7));
    }
    WriteClip("Long", Wav(1, 1, 8000, 16, bytes));
    const AudioClip clip = AudioClip::Load("Long");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip.data()->samples == expected);
}

TEST_F(AudioFixture, LoopingSourceSwitchedOffStopsAndSwitchedOnPlaysFromTheStart) {
    AudioSource& music = Source("Music", true);
    music.Play();
    // Thirty frames are half a second, five times the clip's length, so only the loop can still
    // keep it playing.
    Step(30);
    EXPECT_TRUE(music.isPlaying());
    music.SetEnabled(false);
    EXPECT_FALSE(music.isPlaying());
    Step(10);
    music.SetEnabled(true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play}));
    const AudioEvent& again = heard->events.back();
    EXPECT_EQ(again.source, "Music");
    EXPECT_EQ(again.clip, "Music");
    EXPECT_TRUE(again.loop);
    // 30 frames before the switch and 10 while off: the new Play is recorded in the frame that
    // switched the source on.
    EXPECT_EQ(again.frame, 40);
    // Deactivating the object is switching off too.
    music.gameObject().SetActive(false);
    EXPECT_EQ(heard->events.back().kind, Kind::Stop);
}

TEST_F(AudioFixture, PlayOnceMixesOverTheCurrentClipWithoutChangingIt) {
    AudioSource& source = Source("Effects", true);
    source.SetVolume(0.8f);
    source.Play();
    const AudioClip click = AudioClip::Load("Click");
    source.PlayOneShot(click, 0.5f);
    EXPECT_EQ(source.clip.name(), "Music");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::OneShot}));
    EXPECT_EQ(heard->events.back().clip, "Click");
    // The one-shot's own volume is multiplied by the source's: 0.5 * 0.8.
    EXPECT_FLOAT_EQ(heard->events.back().volume, 0.4f);
    EXPECT_FALSE(heard->events.back().loop);
}

TEST_F(AudioFixture, SwitchedOffSourceIgnoresPlayWithAWarning) {
    AudioSource& source = Source("Off", false);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(AudioClip::Load("Click"));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(heard->events.empty());
    // One warning for Play and one for PlayOneShot, with nothing reaching the output.
    EXPECT_EQ(Messages(LogLevel::Warning).size(), 2u);
    EXPECT_TRUE(Logged("'Off' is switched off", LogLevel::Warning));
}

TEST_F(AudioFixture, SourcePlaysItsClipOnceThenFallsSilent) {
    AudioSource& source = Source("Once", false);
    source.Play();
    Step(5);
    // Five frames are about 0.083 s, still inside the clip.
    EXPECT_TRUE(source.isPlaying());
    Step(2);  // 0.117 s of a 0.1 s clip
    EXPECT_FALSE(source.isPlaying());
    source.SetVolume(3);
    // Volume is held between 0 and 1, so 3 becomes 1 and -1 becomes 0.
    EXPECT_EQ(source.volume(), 1);
    source.SetVolume(-1);
    EXPECT_EQ(source.volume(), 0);
}
}  // namespace
