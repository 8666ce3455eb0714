#pragma once
// Meshes on the GPU: the built-in shapes, made when the renderer starts, and the models content
// names ("<model>" or "<model>:<node>"), uploaded once, the first time a scene that uses them is
// built. A resolved name is an index into meshes(); the drawing passes use nothing else.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/ModelAsset.h"

class AssetCache;
class GpuTextures;

// One indexed draw: a primitive of a model, or a whole built-in shape.
struct GpuPart {
    unsigned vao = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    int material = -1;  // the model's material, -1: only the renderer's own material
    int node = -1;      // the model node it hangs from
    bool skinned = false;
    glm::mat4 local{1};  // placed relative to the drawn object's origin (rest pose)
    // The model material's own look, multiplied with (or replaced by) the renderer's.
    unsigned base = 0, normal = 0;
    glm::vec4 baseColor{1};
    glm::vec3 emissive{0};
    float roughness = 0.8f;
    bool transparent = false;
};

struct GpuMesh {
    int firstPart = 0, partCount = 0;
    const ModelAsset* model = nullptr;  // null for built-in shapes
    int skin = -1;                      // the model's skin when any part is skinned
    bool builtIn = false;               // texture coordinates follow the object's scale
    bool placeholder = false;           // the model file is missing or broken: drawn as a checker cube
    glm::vec3 centre{0};
    float radius = 0.87f;  // bounding sphere around `centre`, in the mesh's own units
};

class GpuMeshes {
public:
    GpuMeshes(AssetCache* assets, GpuTextures* textures);
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    // The mesh for a content name; a model that cannot be loaded resolves to the checker cube.
    int Resolve(std::string_view name);
    const std::vector<GpuMesh>& meshes() const { return meshes_; }
    const std::vector<GpuPart>& parts() const { return parts_; }

    // A model's basis in the world: files are right-handed, the world is left-handed.
    static const glm::mat4& ModelBasis();

private:
    int AddShape(int shape);
    int AddModel(std::string_view model, std::string_view node);
    unsigned Upload(const void* vertices, std::size_t vertexBytes, const uint32_t* indices, std::size_t indexCount);

    void Dress(GpuPart& part, const ModelAsset& model) const;

    AssetCache* assets_;
    GpuTextures* textures_;
    std::vector<GpuMesh> meshes_;
    std::vector<GpuPart> parts_;
    std::unordered_map<std::string, int> byName_;
    std::unordered_map<const ModelAsset*, std::vector<GpuPart>> uploaded_;  // every primitive of a model
    std::vector<unsigned> vaos_, buffers_;
    int cube_ = 0;
    const ModelAsset placeholder_;
};
