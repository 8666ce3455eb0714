// The lights content places and the player's torch: their content fields, held within sane ranges.
#include <algorithm>

#include "platform/Flashlight.h"
#include "platform/Light.h"

namespace {
// A cone must open and stay narrower than a half space for the spot falloff to make sense.
float ConeAngle(float degrees) { return std::clamp(degrees, 1.0f, 170.0f); }
}  // namespace

// The table is built on the first call and the same object is returned from then on. The quoted
// names are the keys a field is found by, so renaming one breaks content that uses it.
const ComponentType& Light::StaticType() {
    static const ComponentType type = ComponentType::Of<Light>("Light")
                                          .Field<&Light::kind>("kind")
                                          .Field<&Light::color>("color")
                                          .Field<&Light::intensity>("intensity")
                                          .Field<&Light::range>("range")
                                          .Field<&Light::spotAngle>("spotAngle")
                                          .Field<&Light::flicker>("flicker");
    return type;
}

// Corrects what content set instead of rejecting it: a spotAngle of 200 becomes 170 and a flicker
// of -1 becomes 0. Values written later do not pass through here.
void Light::Awake() {
    intensity = std::max(intensity, 0.0f);
    // Intensity may be 0, but range must stay above it.
    range = std::max(range, 0.01f);
    spotAngle = ConeAngle(spotAngle);
    flicker = std::clamp(flicker, 0.0f, 1.0f);
}

// Toggle is listed as a method, so it can be reached by name as the fields are.
const ComponentType& Flashlight::StaticType() {
    static const ComponentType type = ComponentType::Of<Flashlight>("Flashlight")
                                          .Field<&Flashlight::isOn>("isOn")
                                          .Field<&Flashlight::color>("color")
                                          .Field<&Flashlight::intensity>("intensity")
                                          .Field<&Flashlight::range>("range")
                                          .Field<&Flashlight::spotAngle>("spotAngle")
                                          .Method<&Flashlight::Toggle>("Toggle");
    return type;
}

// Keeps the same limits as Light::Awake for the three fields both have; change them together.
void Flashlight::Awake() {
    intensity = std::max(intensity, 0.0f);
    range = std::max(range, 0.01f);
    spotAngle = ConeAngle(spotAngle);
}
