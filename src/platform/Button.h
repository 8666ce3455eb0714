#pragma once
// A UI button. Pressing runs onClick: content-bound handlers first, in the order bound, then script
// listeners, in the order added. A button that is not interactable, switched off, or on an inactive
// object ignores presses.
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/EditableEvent.h"

class Button : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    EditableEvent onClick;
    bool interactable = true;

    // What a tap (or the headless driver) does; returns whether the press was taken.
    bool Press();
};
