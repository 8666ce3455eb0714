// Materials and the pictures they use. Every picture must be inside the .glb and decode; a model
// never reaches for a file beside it.
#include <cmath>

#include "engine/assets/ModelDecodeParts.h"

namespace model_decode {
namespace {
// The label ends in a space because the reasons that ViewBytes and DecodeImage give are appended
// straight to it, so an error reads as "image 2 'bark' " and then the cause.
bool ReadImage(const tinygltf::Model& gltf, std::size_t index, ImageAsset& image, std::string& error) {
    const tinygltf::Image& source = gltf.images[index];
    const std::string label = "image " + std::to_string(index) + " '" + source.name + "' ";
    const uint8_t* data = source.image.data();
    std::size_t size = source.image.size();
    // A buffer view wins over bytes already held in the image: it redirects data and size. Without
    // a view, an empty byte list means the picture lives outside the file, which is refused with
    // its uri when there is one.
    if (source.bufferView >= 0) {
        if (!ViewBytes(gltf, source.bufferView, data, size, error)) {
            error = label + error;
            return false;
        }
    } else if (size == 0) {
        error = label + "is not embedded in the file" + (source.uri.empty() ? "" : " ('" + source.uri + "')");
        return false;
    }
    std::string why;
    image = DecodeImage({data, size}, why);
    // A zero width is how a failed decode shows; the cause is then in why.
    if (image.width == 0) {
        error = label + why;
        return false;
    }
    return true;
}

// A texture reference to the index of its picture; -1 when there is none.
bool ImageOf(const tinygltf::Model& gltf, int texture, int& image, std::string& error) {
    // Set before the checks, so a material without a texture succeeds with -1 instead of keeping
    // an old index.
    image = -1;
    if (texture < 0) return true;
    if (static_cast<std::size_t>(texture) >= gltf.textures.size()) {
        error = "names texture " + std::to_string(texture) + ", which does not exist";
        return false;
    }
    const int source = gltf.textures[static_cast<std::size_t>(texture)].source;
    // The picture count is cast to int so that a source of -1, a texture without a picture, passes
    // and is handed on as "none". Compared as unsigned, -1 would become a huge number and be
    // refused.
    if (source >= static_cast<int>(gltf.images.size())) {
        error = "names picture " + std::to_string(source) + ", which does not exist";
        return false;
    }
    image = source;
    return true;
}

float Finite(double value, float fallback) { return std::isfinite(value) ? static_cast<float>(value) : fallback; }

// Anything absent or not a number gives 1, which leaves the emissive factor as it is when
// multiplied.
float EmissiveStrength(const tinygltf::Material& source) {
    const auto it = source.extensions.find("KHR_materials_emissive_strength");
    if (it == source.extensions.end() || !it->second.Has("emissiveStrength")) return 1;
    const tinygltf::Value& strength = it->second.Get("emissiveStrength");
    return strength.IsNumber() ? Finite(strength.GetNumberAsDouble(), 1) : 1;
}

bool ReadMaterial(const tinygltf::Model& gltf, const tinygltf::Material& source, ModelMaterial& material,
                  std::string& error) {
    material.name = source.name;
    const tinygltf::PbrMetallicRoughness& pbr = source.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
        for (int c = 0; c < 4; ++c) material.baseColor[c] = Finite(pbr.baseColorFactor[static_cast<std::size_t>(c)], 1);
    // NaN has to be replaced before the clamp, since comparisons with NaN are false and it would
    // pass through. A factor of 1.7 becomes 1.
    material.roughness = glm::clamp(Finite(pbr.roughnessFactor, 0.8f), 0.0f, 1.0f);
    if (source.emissiveFactor.size() == 3) {
        // The product is not clamped: a factor of 0.5 with strength 4 gives 2, brighter than the 0
        // to 1 range of the factor alone.
        const float strength = EmissiveStrength(source);
        for (int c = 0; c < 3; ++c)
            material.emissive[c] = Finite(source.emissiveFactor[static_cast<std::size_t>(c)], 0) * strength;
    }
    material.transparent = source.alphaMode == "BLEND";
    // ImageOf's messages start with "names ..." and do not know the material, so its name is put
    // in front here. The first failing reference ends the check.
    if (!ImageOf(gltf, pbr.baseColorTexture.index, material.baseImage, error) ||
        !ImageOf(gltf, source.normalTexture.index, material.normalImage, error)) {
        error = "material '" + source.name + "' " + error;
        return false;
    }
    return true;
}
}  // namespace

bool ReadMaterials(const tinygltf::Model& gltf, ModelAsset& model, std::string& error) {
    // Pictures keep their glTF positions, so the indices ImageOf stores in the materials address
    // model.images directly.
    model.images.resize(gltf.images.size());
    for (std::size_t i = 0; i < gltf.images.size(); ++i)
        if (!ReadImage(gltf, i, model.images[i], error)) return false;
    model.materials.resize(gltf.materials.size());
    for (std::size_t i = 0; i < gltf.materials.size(); ++i)
        if (!ReadMaterial(gltf, gltf.materials[i], model.materials[i], error)) return false;
    return true;
}
}  // namespace model_decode
