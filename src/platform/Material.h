#pragma once
// How a renderer draws its object: a main colour (a tint over the main texture), named colour
// properties (such as "_EmissionColor"), a main texture and a normal map chosen by name, how rough
// the surface is, how often its textures repeat, and shader keywords. Each renderer owns its own
// instance, so changing one object's material never changes another's.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/ComponentType.h"
#include "platform/Texture.h"
#include "platform/Vector3.h"

struct ColorProperty {
    std::string name;
    Color value;
    static const RecordType& Record();
};

class Material {
public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Named colours; "_Color" is the main colour. Reading a property never set gives black.
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    // "_EmissionColor", kept apart so drawing reads it without a search by name.
    Color emission() const { return emission_; }

    const Texture& mainTexture() const { return mainTexture_; }
    void SetMainTexture(Texture texture) {
        mainTexture_ = std::move(texture);
        ++textureRevision_;
    }
    const Texture& normalMap() const { return normalMap_; }
    void SetNormalMap(Texture texture) {
        normalMap_ = std::move(texture);
        ++textureRevision_;
    }
    // Grows whenever a texture changes, so a renderer finds the new picture once, not every frame.
    unsigned textureRevision() const { return textureRevision_; }

    // 0 a mirror, 1 chalk.
    float roughness() const { return roughness_; }
    void SetRoughness(float value) { roughness_ = value < 0 ? 0 : (value > 1 ? 1 : value); }
    // Repeats of the textures [u, v, unused]; on built-in shapes 1 is one repeat per metre.
    Vector3 tiling() const { return tiling_; }
    void SetTiling(Vector3 value) { tiling_ = value; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    const std::vector<ColorProperty>& colorProperties() const { return colors_; }

private:
    friend class MeshRenderer;
    Color color_ = Color::white();
    Color emission_ = Color::black();
    std::vector<ColorProperty> colors_;
    Texture mainTexture_;
    Texture normalMap_;
    unsigned textureRevision_ = 0;
    float roughness_ = 0.8f;
    Vector3 tiling_{1, 1, 0};
    std::vector<std::string> keywords_;
};
