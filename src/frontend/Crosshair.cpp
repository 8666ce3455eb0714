/*
 * Picks the look of one image on each update from three states: burst, highlighted and idle. Flash
 * and Used load a countdown, and Update runs it down, then sets size and colour, so a burst
 * outranks the highlight while it lasts.
 */
#include "frontend/Crosshair.h"

#include "frontend/AudioClipsSource.h"
#include "frontend/SoundManager.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"

namespace {
const Color kPale{1, 0.97f, 0.92f, 0.8f};
const Color kWarm{1, 0.78f, 0.35f, 0.95f};
const Color kBurst{1, 0.95f, 0.7f, 1};
}  // namespace

const ComponentType& Crosshair::StaticType() {
    static const ComponentType type = ComponentType::Of<Crosshair>("Crosshair")
                                          .Field<&Crosshair::pick>("pick")
                                          .Field<&Crosshair::next>("next")
                                          .Field<&Crosshair::size>("size")
                                          .Field<&Crosshair::highlightSize>("highlightSize")
                                          .Field<&Crosshair::burstSeconds>("burstSeconds")
                                          .Method<&Crosshair::Used>("Used");
    return type;
}

bool Crosshair::highlighted() const {
    return (pick && pick->activeInHierarchy()) || (next && next->activeInHierarchy());
}

// Restarts the countdown instead of adding to it, so calls in quick succession do not pile up.
void Crosshair::Flash() { burstLeft_ = burstSeconds; }

void Crosshair::Used() {
    Flash();
    if (SoundManager::Instance && AudioClipsSource::Instance)
        SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->PickBtnClip);
}

void Crosshair::Update() {
    // Counted down before it is tested, so a frame longer than the time left ends the burst at
    // once.
    if (burstLeft_ > 0) burstLeft_ -= Time::deltaTime();
    const bool burst = burstLeft_ > 0;
    const bool warm = !burst && highlighted();
    // With the default sizes a burst is 22 * 1.6 = 35.2 across, the highlight 22 and the idle dot
    // 10.
    const float side = burst ? highlightSize * 1.6f : warm ? highlightSize : size;
    if (!rect_) rect_ = gameObject().GetComponent<RectTransform>();
    if (!dot_) dot_ = gameObject().GetComponent<Image>();
    if (rect_) rect_->sizeDelta = {side, side, 0};
    if (dot_) dot_->SetColor(burst ? kBurst : warm ? kWarm : kPale);
}
