#pragma once
// Puts the level that this GamePlay scene will play on stage as the scene is created: the current
// record's environment (its walls, floors, lights and props) is switched on before the navigation
// mesh is baked, so every level is walked on a mesh of its own place and only that place exists.
// Sits on the director's object, after the director, whose catalogue it reads.
#include "platform/Behaviour.h"

class LevelStage : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    void Awake() override;
};
