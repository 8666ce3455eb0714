#include "gameplay/LevelSound.h"

#include "frontend/SoundManager.h"

const RecordType& FloorSound::Record() {
    static const RecordType type = RecordType::Of<FloorSound>("FloorSound")
                                       .Field<&FloorSound::min>("min")
                                       .Field<&FloorSound::max>("max")
                                       .Field<&FloorSound::footstep>("footstep");
    return type;
}

const ComponentType& LevelSound::StaticType() {
    static const ComponentType type = ComponentType::Of<LevelSound>("LevelSound")
                                          .Field<&LevelSound::music>("music")
                                          .Field<&LevelSound::ambience>("ambience")
                                          .Field<&LevelSound::footstep>("footstep")
                                          .Field<&LevelSound::floors>("floors")
                                          .Field<&LevelSound::stride>("stride")
                                          .Field<&LevelSound::player>("player")
                                          .Field<&LevelSound::caughtCue>("caughtCue")
                                          .Field<&LevelSound::alert>("alert")
                                          .Field<&LevelSound::scream>("scream")
                                          .Field<&LevelSound::pickables>("pickables")
                                          .Field<&LevelSound::pick>("pick");
    return type;
}

// The room tone loops on the effects source, which the master flag does not guard by itself.
void LevelSound::Start() {
    shown_.assign(pickables.size(), 0);
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound == nullptr) return;
    if (sound->MusicEnabled()) sound->PlayBackgroundMusic(music);
    KeepRoomTone(*sound);
}

// The room tone follows the effects switch: it stops when effects go off and comes back with them.
void LevelSound::KeepRoomTone(SoundManager& sound) {
    const bool wanted = ambience && sound.EnableSounds() && sound.EffectsEnabled();
    if (wanted == ambiencePlaying_) return;
    if (wanted) sound.PlayEffect(ambience, true);
    else sound.StopEffect(ambience);
    ambiencePlaying_ = wanted;
}

void LevelSound::Effect(const AudioClip& clip) {
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound != nullptr && sound->EffectsEnabled()) sound->PlayEffect(clip);
}

void LevelSound::OnDisable() {
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound != nullptr && ambiencePlaying_) sound->StopEffect(ambience);
    ambiencePlaying_ = false;
}

void LevelSound::Update() {
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound == nullptr) return;
    KeepRoomTone(*sound);
    if (!caught_ && caughtCue && caughtCue->activeInHierarchy()) {
        caught_ = true;
        Effect(alert);
        Effect(scream);
    }
    Walked();
    Picked();
}

// Floors are given in the level's own frame, the level object's position being their origin.
const AudioClip& LevelSound::StepAt(Vector3 at) const {
    const Vector3 origin = transform().position();
    const float x = at.x - origin.x, z = at.z - origin.z;
    for (const FloorSound& floor : floors)
        if (x >= floor.min.x && x <= floor.max.x && z >= floor.min.z && z <= floor.max.z && floor.footstep) return floor.footstep;
    return footstep;
}

// A thing that was showing and is gone has been taken.
void LevelSound::Picked() {
    for (std::size_t i = 0; i < pickables.size() && i < shown_.size(); ++i) {
        const bool showing = pickables[i] && pickables[i]->activeInHierarchy();
        if (shown_[i] && !showing) Effect(pick);
        shown_[i] = showing;
    }
}

// Footsteps follow the ground covered, not the time, so a slow walk steps slowly.
void LevelSound::Walked() {
    if (!player || !player->activeInHierarchy()) {
        tracking_ = false;
        return;
    }
    const Vector3 at = player->transform().position();
    if (tracking_) {
        const Vector3 moved{at.x - last_.x, 0, at.z - last_.z};
        walked_ += moved.Magnitude();
        if (walked_ >= stride) {
            walked_ = 0;
            Effect(StepAt(at));
        }
    }
    last_ = at;
    tracking_ = true;
}
