#pragma once
// The GamePlay scene's per-level props (trapped friend, fuse, trapped man, cage, bedside table) and
// the hint panel; shows the current level's props at start.
#include "platform/Behaviour.h"
#include "platform/UI.h"

class LevelsManager : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<LevelsManager> instance;

    SceneObject BedsideTable;
    SceneObject trappedFriend;
    SceneObject hintPanel;
    SceneObject fuse;
    Handle<Text> HintText;
    SceneObject trappedMan;
    SceneObject cage;

    void Awake() override;
    void Start() override;
};
