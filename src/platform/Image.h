#pragma once
// A UI picture: a colour with alpha over an optional sprite, and a fill amount kept in [0, 1]
// (bars and radial fills draw that fraction).
#include <utility>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Texture.h"

class Image : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    float fillAmount() const { return fillAmount_; }
    // Out-of-range (and NaN) amounts are held within [0, 1].
    void SetFillAmount(float amount) { fillAmount_ = amount > 0 ? (amount < 1 ? amount : 1.0f) : 0.0f; }
    const Texture& sprite() const { return sprite_; }
    // Content may write any fill; it is held within [0, 1] from creation on.
    void Awake() override { SetFillAmount(fillAmount_); }
    void SetSprite(Texture sprite) { sprite_ = std::move(sprite); }

private:
    friend class TweenSystem;  // finds where the tweened fields sit, to fetch them ahead
    Color color_ = Color::white();
    float fillAmount_ = 1;
    Texture sprite_;
};
