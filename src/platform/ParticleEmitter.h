#pragma once
// A source of small glowing or drifting specks: flames, smoke, dust hanging in the torch beam, and
// sparks. Particles are born at `rate` per second within `radius` of the object and live `lifetime`
// seconds. They are only drawn; nothing in the game reads them.
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"

enum class ParticleKind : int { Fire = 0, Smoke, Dust, Sparks };

template <>
struct EnumNames<ParticleKind> {
    static const std::vector<const char*>* Get() {
        static const std::vector<const char*> names = {"Fire", "Smoke", "Dust", "Sparks"};
        return &names;
    }
};

class ParticleEmitter : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    ParticleKind kind = ParticleKind::Fire;
    float rate = 20;        // per second
    float lifetime = 1.2f;  // seconds
    float size = 0.25f;     // metres
    Color color{1.0f, 0.55f, 0.2f, 1};
    float radius = 0.2f;  // metres

    void Awake() override;

    // The renderer's own slot for this emitter's specks (-1: not yet seen).
    int renderSlot = -1;
};
