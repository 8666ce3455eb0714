#pragma once
// The crosshair's burst when a door starts to swing open, whoever opened it (the door creaks itself). Every object
// tagged "Door" under the roots content names (the level's doors, shown or not) is found at start and
// watched for its turn away from where it rested.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Quaternion.h"

class Crosshair;

class DoorFeedback : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    std::vector<SceneObject> roots;
    Handle<Crosshair> crosshair;

    void Start() override;
    void Update() override;

private:
    void Collect(GameObject& object);

    struct Watched {
        SceneObject door;
        Quaternion last;
        bool moving = false;
    };
    std::vector<Watched> watched_;
};
