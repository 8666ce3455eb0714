/*
 * Describes the clip fields by name and keeps one catalogue alive across scene loads. The first
 * copy to wake claims Instance and marks its object to survive; a copy that wakes later, while
 * that one lives, destroys its own object and leaves Instance as it was.
 */
#include "frontend/AudioClipsSource.h"

const ComponentType& AudioClipsSource::StaticType() {
    static const ComponentType type = ComponentType::Of<AudioClipsSource>("AudioClipsSource")
                                          .Field<&AudioClipsSource::MainMenuClip>("MainMenuClip")
                                          .Field<&AudioClipsSource::PlayButtonClick>("PlayButtonClick")
                                          .Field<&AudioClipsSource::GenericButtonClip>("GenericButtonClip")
                                          .Field<&AudioClipsSource::EndPoint>("EndPoint")
                                          .Field<&AudioClipsSource::LevelFailedClip>("LevelFailedClip")
                                          .Field<&AudioClipsSource::LevelSuccessClip>("LevelSuccessClip")
                                          .Field<&AudioClipsSource::PickBtnClip>("PickBtnClip")
                                          .Field<&AudioClipsSource::DoorOpen>("DoorOpen")
                                          .Field<&AudioClipsSource::DoorLocked>("DoorLocked")
                                          .Field<&AudioClipsSource::Trap1>("Trap1")
                                          .Field<&AudioClipsSource::Trap2>("Trap2")
                                          .Field<&AudioClipsSource::Trap3>("Trap3")
                                          .Field<&AudioClipsSource::PlayerScream>("PlayerScream")
                                          .Field<&AudioClipsSource::MaleScream>("MaleScream")
                                          .Field<&AudioClipsSource::NanniAttack>("NanniAttack");
    return type;
}

void AudioClipsSource::Awake() {
    // The comparison with this lets the copy already registered pass through instead of destroying
    // itself. An unset Instance also falls through, and the waking copy takes the place.
    if (Instance && Instance.Get() != this) {
        // The whole game object goes, along with whatever other components it carries.
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}
