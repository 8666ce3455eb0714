#pragma once
// Layout of a UI element inside its parent rectangle, independent of drawing. Anchors and pivot are
// fractions of the parent (x, y; z unused); position and size are in canvas units. The element's
// scale is its object's transform scale, so scale tweens animate UI and world objects alike.
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Vector3.h"

class RectTransform : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    Vector3 anchorMin{0.5f, 0.5f, 0};
    Vector3 anchorMax{0.5f, 0.5f, 0};
    Vector3 pivot{0.5f, 0.5f, 0};
    Vector3 anchoredPosition{};
    Vector3 sizeDelta{100, 100, 0};

    Vector3 localScale() const;
    void SetLocalScale(Vector3 scale);
};

// The root of a UI tree: its reference resolution and its drawing order among canvases.
class Canvas : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    Vector3 referenceResolution{1920, 1080, 0};
    int sortingOrder = 0;
};
