/*
 * Adds up frame times only while the controls object and its parents are active; with none
 * assigned, nothing accumulates.
 */
#include "frontend/PlayClock.h"

#include "platform/Time.h"

const ComponentType& PlayClock::StaticType() {
    static const ComponentType type =
        ComponentType::Of<PlayClock>("PlayClock").Field<&PlayClock::controls>("controls");
    return type;
}

void PlayClock::Update() {
    if (controls && controls->activeInHierarchy()) seconds_ += Time::deltaTime();
}
