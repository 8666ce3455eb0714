/*
 * Describes a particle emitter's content fields and raises values that are too low when it wakes.
 */
#include "platform/ParticleEmitter.h"

#include <algorithm>

const ComponentType& ParticleEmitter::StaticType() {
    static const ComponentType type = ComponentType::Of<ParticleEmitter>("ParticleEmitter")
                                          .Field<&ParticleEmitter::kind>("kind")
                                          .Field<&ParticleEmitter::rate>("rate")
                                          .Field<&ParticleEmitter::lifetime>("lifetime")
                                          .Field<&ParticleEmitter::size>("size")
                                          .Field<&ParticleEmitter::color>("color")
                                          .Field<&ParticleEmitter::radius>("radius");
    return type;
}

void ParticleEmitter::Awake() {
    rate = std::max(rate, 0.0f);
    // Lifetime is the one value not allowed to reach 0: a lifetime of 0 becomes 0.05, while a
    // rate, size or radius of 0 stays as it is.
    lifetime = std::max(lifetime, 0.05f);
    size = std::max(size, 0.0f);
    radius = std::max(radius, 0.0f);
}
