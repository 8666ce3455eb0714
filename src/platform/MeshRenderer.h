#pragma once
// Draws its object with a mesh (a content name such as "Cube") and its own material instance.
// Content sets the material through the fields "color", "mainTexture" and "colors", which become
// the instance's starting values on creation.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Material.h"

class MeshRenderer : public Component {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    std::string mesh;

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    void Awake() override;

private:
    Material material_;
    Color materialColor_ = Color::white();
    Texture materialTexture_;
    std::vector<ColorProperty> materialColors_;
};
