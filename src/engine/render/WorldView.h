#pragma once
// The 3D view, pass by pass: the torch's shadow map, the solid world near to far, decals and other
// blended surfaces far to near, particles, then the post chain onto the window. Everything the
// passes draw from is resolved when a scene is built (meshes, textures, uniform locations), so a
// frame only walks the scene once, fills vectors it keeps, and issues draws.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/FigurePoses.h"
#include "engine/render/LightSet.h"
#include "engine/render/SceneGather.h"
#include "engine/render/ViewCamera.h"
#include "platform/Handle.h"

class AssetCache;
class Engine;
class GameObject;
class GpuMeshes;
struct GpuPart;
class GpuTextures;
class MeshRenderer;
class Particles;
class PostChain;
class ShadowMap;

struct WorldStats {
    int draws = 0, shadowDraws = 0, culled = 0, particles = 0;
    long triangles = 0;  // in the view (not counting the shadow map)
};

class WorldView {
public:
    explicit WorldView(std::string contentRoot);
    ~WorldView();
    WorldView(const WorldView&) = delete;
    WorldView& operator=(const WorldView&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // A new scene: every renderer is bound now, which uploads what it draws.
    void OnSceneLoaded(Engine& engine);
    // Moves figures' clips and particles on by the frame's step; once a frame, drawn or not.
    void Tick(Engine& engine);
    // Draws the view into the window's framebuffer; false (nothing drawn) when there is no camera.
    bool Draw(Engine& engine, int width, int height);
    const WorldStats& stats() const { return stats_; }

private:
    struct Program {
        unsigned id = 0;
        int viewProj, model, normal, objectScale, tiling, handedness, base, normalMap, shadow, tint, maps, emission, roughness,
            eye, ambient, fogColor, fog, lightCount, lightPos, lightColor, lightSpot, torchPos, torchDir, torchColor,
            torchShadow, shadowOn, joints;
    };
    struct DepthProgram {
        unsigned id = 0;
        int viewProj, model, joints;
    };
    struct Binding {
        Handle<MeshRenderer> owner;
        int mesh = 0;
        unsigned revision = ~0u;
        unsigned base = 0, normal = 0;  // the renderer's own textures (0: none named)
        int figure = -1;
    };
    struct Item {
        int binding, part;
        glm::mat4 model;
        float distance;
        bool transparent, shadows, mirrored;
        glm::vec3 scale;
        int lightCount;
        std::array<int, LightSet::kPerObject> lights;
    };

    void BuildPrograms();
    Program WorldProgram(const char* defines);
    DepthProgram ShadowProgram(const char* defines);
    void Preload(const Engine& engine);
    int Bind(MeshRenderer& renderer);
    int SlotOf(MeshRenderer& renderer);
    void RefreshTextures(Binding& binding, const MeshRenderer& renderer);
    void CollectItems(const glm::mat4& viewProj, glm::vec3 eye);
    void ShadowPass();
    void SurfacePass(const std::vector<int>& order, bool blended);
    void SetFrameUniforms(const Program& p, glm::vec3 eye);
    template <class Locations>
    void SetFogAndTorch(const Locations& p) const;
    void DrawItem(const Item& item, bool& skinnedBound);
    void SetMaterial(const Program& p, const Item& item, const GpuPart& part);
    void SetLights(const Program& p, const Item& item);
    void ParticlePass(const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 right, glm::vec3 up);
    void PickEnvironment(glm::vec3 eye);
    void PlaceTorch(const GameObject* view);
    float Falter(glm::vec3 eye) const;

    std::unique_ptr<AssetCache> assets_;
    std::unique_ptr<GpuTextures> textures_;
    std::unique_ptr<GpuMeshes> meshes_;
    std::unique_ptr<PostChain> post_;
    std::unique_ptr<ShadowMap> shadow_;
    std::unique_ptr<Particles> particles_;
    FigurePoses figures_;
    SceneGather gather_;
    LightSet lights_;
    std::vector<Binding> bindings_;
    std::vector<Item> items_;
    std::vector<int> opaque_, blended_;
    std::vector<float> lightUpload_;
    const GameObject* cinematics_ = nullptr;
    Program world_, skinned_;
    DepthProgram depth_, depthSkinned_;
    unsigned particleProgram_ = 0;
    struct {
        int viewProj, right, up, eye, torchPos, torchDir, torchColor, fogColor, fog;
    } particle_{};

    // This frame's air and torch.
    glm::vec3 ambient_{0.02f}, fogColor_{0.0f};
    float fogStart_ = 8, fogEnd_ = 30, exposure_ = 1;
    bool torchOn_ = false;
    glm::vec3 torchPos_{0}, torchDir_{0, 0, 1}, torchColor_{0};
    float torchRange_ = 12, torchCosOuter_ = 0.9f, torchCosInner_ = 0.95f;
    glm::mat4 torchViewProj_{1};
    glm::mat4 viewProj_{1};
    ViewChoice view_;
    int tickedFrame_ = -1;
    float time_ = 0;
    int frame_ = 0;
    float scale_ = 1;
    int lightsPerObject_ = LightSet::kPerObject;
    WorldStats stats_;
    std::string error_;
};
