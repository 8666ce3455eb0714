#pragma once
// A lamp, candle or window light in the world. A point light shines every way from its object; a
// spot light shines along the object's forward axis inside its cone. Light fades out at `range`.
// `flicker` (0..1) dims it by a smooth noise curve, as a candle or a failing lamp does.
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"

enum class LightKind : int { Point = 0, Spot };

template <>
struct EnumNames<LightKind> {
    static const std::vector<const char*>* Get() {
        static const std::vector<const char*> names = {"Point", "Spot"};
        return &names;
    }
};

class Light : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    LightKind kind = LightKind::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 6;       // metres
    float spotAngle = 45;  // degrees, the whole cone
    float flicker = 0;     // 0..1

    void Awake() override;
};
