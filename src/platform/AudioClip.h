#pragma once
// A sound loaded by name from content (content/sounds/<name>.wav). Copies share the decoded samples;
// an empty clip tests false.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ComponentType.h"

// Decoded 16-bit PCM, channels interleaved.
struct AudioClipData {
    std::string name;
    int channels = 1;
    int frequency = 44100;
    std::vector<std::int16_t> samples;
};

class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {}
    // Loads (once per engine) the named clip; a missing, unsafe or unreadable name gives an empty clip
    // and a warning naming it.
    static AudioClip Load(std::string_view name);

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& name() const;
    // Seconds.
    float length() const;
    int channels() const { return data_ ? data_->channels : 0; }
    int frequency() const { return data_ ? data_->frequency : 0; }
    const AudioClipData* data() const { return data_.get(); }
    bool operator==(const AudioClip& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<const AudioClipData> data_;
};

// Clip fields are set by content by name.
template <>
struct FieldTypeOf<AudioClip> {
    static const FieldType& Get() {
        static const FieldType type = [] {
            FieldType t{FieldKind::Asset, "AudioClip"};
            t.assignAsset = [](void* field, std::string_view name) {
                AudioClip clip = AudioClip::Load(name);
                if (!clip) return false;
                *static_cast<AudioClip*>(field) = std::move(clip);
                return true;
            };
            return t;
        }();
        return type;
    }
};
