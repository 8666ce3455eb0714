#pragma once
// How a renderer draws its object: a main colour, named colour properties (such as
// "_EmissionColor"), a main texture chosen by name and shader keywords. Each renderer owns its own
// instance, so changing one object's material never changes another's.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/ComponentType.h"
#include "platform/Texture.h"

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

    const Texture& mainTexture() const { return mainTexture_; }
    void SetMainTexture(Texture texture) { mainTexture_ = std::move(texture); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    const std::vector<ColorProperty>& colorProperties() const { return colors_; }

private:
    friend class MeshRenderer;
    Color color_ = Color::white();
    std::vector<ColorProperty> colors_;
    Texture mainTexture_;
    std::vector<std::string> keywords_;
};
