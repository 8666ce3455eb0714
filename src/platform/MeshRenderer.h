#pragma once
// Draws its object with a mesh and its own material instance. The mesh is a built-in shape ("Cube",
// "Sphere", "Capsule", "Cylinder", "Plane" 1x1 facing up, "Quad" 1x1 facing forward), a model
// ("<model>") or one node of a model ("<model>:<node>", placed at the object's origin). Content sets
// the material through "color", "mainTexture", "normalMap", "roughness", "tiling" and "colors", which
// become the instance's starting values on creation.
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
    bool castShadows = true;
    // Drawn after the solid world, blended, far to near (decals such as footprints).
    bool transparent = false;

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    void Awake() override;

    // The renderer's own slot for what it resolved from `mesh` and the material (-1: not yet).
    int renderSlot = -1;

private:
    Material material_;
    Color materialColor_ = Color::white();
    Texture materialTexture_;
    Texture materialNormalMap_;
    float materialRoughness_ = 0.8f;
    Vector3 materialTiling_{1, 1, 0};
    std::vector<ColorProperty> materialColors_;
};
