#pragma once
// The dot in the middle of the view: small and pale while walking, larger and warm while something
// can be picked or used (the pick or next-task button is shown), and a short burst when it is.
// Content binds `Used` to those buttons; it also plays the pick sound.
#include "platform/Behaviour.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"

class Crosshair : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject pick;
    SceneObject next;
    float size = 10;
    float highlightSize = 22;
    float burstSeconds = 0.3f;

    void Update() override;
    void Used();
    // The burst alone (a door opening, say).
    void Flash();
    bool highlighted() const;

private:
    float burstLeft_ = 0;
    // Looked up once they are found, not every frame.
    Handle<RectTransform> rect_;
    Handle<Image> dot_;
};
