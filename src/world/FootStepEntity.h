#pragma once
// One footprint of a tutorial trail: shows its glow texture or its normal one on its own material.
#include "platform/Behaviour.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Texture.h"

class FootStepEntity : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    Texture GlowTexture;
    Texture NormalTexture;

    void Awake() override;
    void Start() override;
    void Glow();
    void Normalize();

    // The footprint's own material instance (its renderer's), once taken.
    Material& mainMaterial() const { return renderer_->material(); }

private:
    Handle<MeshRenderer> renderer_;
};
