// Materials, the renderer component that owns one, and texture names.
#include <algorithm>

#include "engine/content/ContentPaths.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Texture.h"

namespace {
// The main colour has its own member and is never put in colors_, so each method that takes a
// property name has to test for it first.
constexpr std::string_view kMainColor = "_Color";
constexpr std::string_view kEmission = "_EmissionColor";
}

Texture Texture::Named(std::string_view name) {
    Texture texture;
    // A refused name gives a texture with an empty name, not an error.
    if (ContentPaths::IsSafeName(name)) texture.name_ = std::string(name);
    return texture;
}

const RecordType& ColorProperty::Record() {
    static const RecordType type =
        RecordType::Of<ColorProperty>("ColorProperty").Field<&ColorProperty::name>("name").Field<&ColorProperty::value>("value");
    return type;
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == kMainColor) {
        color_ = value;
        return;
    }
    // Emission is kept twice: in emission_, and in colors_ where GetColor and HasProperty look for
    // it. Returning early here would hide it from both.
    if (property == kEmission) emission_ = value;
    // Overwrites in place, so a property has at most one entry and the searches can stop at the
    // first match.
    for (ColorProperty& entry : colors_)
        if (entry.name == property) {
            entry.value = value;
            return;
        }
    colors_.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property) const {
    if (property == kMainColor) return color_;
    for (const ColorProperty& entry : colors_)
        if (entry.name == property) return entry.value;
    // Black also stands for a property that was never set; HasProperty tells the two apart.
    return Color::black();
}

bool Material::HasProperty(std::string_view property) const {
    if (property == kMainColor) return true;
    return std::any_of(colors_.begin(), colors_.end(), [&](const ColorProperty& e) { return e.name == property; });
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps each keyword in the list once.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    // remove moves the kept keywords forward and erase cuts off the tail; a keyword that is not
    // there changes nothing.
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Content writes straight into the renderer's own material instance.
const ComponentType& MeshRenderer::StaticType() {
    // The material fields land in the materialColor_ group of members, and Awake copies them into
    // material_. Writing them through this table after Awake does not change material_.
    static const ComponentType type = ComponentType::Of<MeshRenderer>("MeshRenderer")
                                          .Field<&MeshRenderer::mesh>("mesh")
                                          .Field<&MeshRenderer::materialColor_>("color")
                                          .Field<&MeshRenderer::materialTexture_>("mainTexture")
                                          .Field<&MeshRenderer::materialNormalMap_>("normalMap")
                                          .Field<&MeshRenderer::materialRoughness_>("roughness")
                                          .Field<&MeshRenderer::materialTiling_>("tiling")
                                          .Field<&MeshRenderer::materialColors_>("colors")
                                          .Field<&MeshRenderer::castShadows>("castShadows")
                                          .Field<&MeshRenderer::transparent>("transparent");
    return type;
}

void MeshRenderer::Awake() {
    material_.color_ = materialColor_;
    material_.mainTexture_ = materialTexture_;
    material_.normalMap_ = materialNormalMap_;
    material_.SetRoughness(materialRoughness_);
    material_.tiling_ = materialTiling_;
    // Runs after color_ is set, so a "_Color" entry in the list wins over the color field. When a
    // name is listed twice, the later entry wins.
    for (const ColorProperty& property : materialColors_) material_.SetColor(property.name, property.value);
}
