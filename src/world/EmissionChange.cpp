/*
 * Works out a brightness from game time alone each frame and writes it to the material, so the
 * pulse keeps no state of its own and objects with equal settings glow in step.
 */
#include "world/EmissionChange.h"

#include "platform/Mathf.h"
#include "platform/MeshRenderer.h"
#include "platform/Time.h"

const ComponentType& EmissionChange::StaticType() {
    static const ComponentType type = ComponentType::Of<EmissionChange>("EmissionChange")
                                          .Field<&EmissionChange::mini>("mini")
                                          .Field<&EmissionChange::maxi>("maxi")
                                          .Field<&EmissionChange::TimeMultiplier>("TimeMultiplier");
    return type;
}

// With the defaults the range is 0.85 and time runs at half pace, so the linear value climbs from
// 0.15 to 1 in 1.7 seconds and is back after 3.4.
float EmissionChange::ValueAt(float seconds) const {
    const float range = maxi - mini;
    // Equal bounds give a steady glow instead of the not-a-number that ping-ponging over nothing gives.
    const float pulse = range == 0 ? 0 : Mathf::PingPong(seconds * TimeMultiplier, range);
    return Mathf::LinearToGammaSpace(mini + pulse);
}

void EmissionChange::Update() {
    Material& material = Handle<MeshRenderer>(gameObject().GetComponent<MeshRenderer>())->material();
    const float v = ValueAt(Time::time());
    material.SetColor("_EmissionColor", Color(v, v, v, v));
}
