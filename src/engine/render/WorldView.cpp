/*
 * Turns the gathered scene into GL draws for one frame. Tick collects components, chooses the
 * view, places the torch and advances figures and particles; Draw calls it first, then picks fog
 * and lights, builds one item list and runs the passes over it. That list serves both the torch's
 * shadow map and the camera, so the torch has to be placed before items are collected. Items point
 * into bindings_ by index, and each bound renderer remembers its index in renderSlot. A GL context
 * must be current from construction through destruction.
 */
#include "engine/render/WorldView.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/AssetCache.h"
#include "engine/assets/ModelAsset.h"
#include "engine/loop/Engine.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshes.h"
#include "engine/render/GpuTextures.h"
#include "engine/render/LinearColor.h"
#include "engine/render/Meshes.h"
#include "engine/render/Particles.h"
#include "engine/render/PostChain.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/ViewCamera.h"
#include "platform/Camera.h"
#include "platform/Environment.h"
#include "platform/Flashlight.h"
#include "platform/MeshRenderer.h"
#include "platform/NavMeshAgent.h"

namespace {
// Software GL fills every texel on the CPU; a smaller map there keeps the torch's shadow cheap.
int ShadowSize() { return gl::SoftwareRenderer() ? 512 : 1024; }
constexpr float kPi = 3.14159265f;
constexpr float kSoftwareScale = 0.67f;
// An object whose radius is under this share of its distance spans a few pixels.
constexpr float kSmallInFog = 0.012f;
// Share of the torch's range in which casters are kept. With a range of 12, a caster's near side
// must be under 8.4 from the eye.
constexpr float kShadowReach = 0.7f;
// Software GL shades every light of every pixel on the CPU: the four nearest carry the look there.
constexpr int kSoftwareLights = 4;

glm::vec3 Glm(Vector3 v) { return {v.x, v.y, v.z}; }
// The glm constructor takes w first, unlike the x, y, z, w order common elsewhere.
glm::quat Glm(Quaternion q) { return {q.w, q.x, q.y, q.z}; }

// Scale applies first, then rotation, then translation, so the result can mirror or stretch an
// object but carries no shear beyond that.
glm::mat4 ObjectMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1), Glm(t.position())) * glm::mat4_cast(Glm(t.rotation())) *
           glm::scale(glm::mat4(1), Glm(t.lossyScale()));
}

// The six planes of a view's frustum (inward normals), for sphere tests.
struct Frustum {
    glm::vec4 planes[6];
    // A clip-space point is inside when -w <= x, y, z <= w. Each bound is a sum or difference of
    // two matrix rows, and transposing lets glm's column indexing reach those rows. The z pair
    // relies on the -1..1 depth range that the perspectiveLH_NO matrices produce.
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With unit normals the plane equation gives a distance in world units, which Sees can
        // compare with a radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a signed distance
    // of -1.5 stays and -2.5 goes. A sphere just outside a corner may still pass, which costs a
    // draw but never drops a visible object.
    bool Sees(glm::vec3 c, float r) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// The share of the window's size the 3D view is drawn at: ESCAPE_RENDER_SCALE when set (0.25..1),
// else full size, or less on software GL, where every pixel is shaded on the CPU.
float RenderScale() {
    const float fallback = gl::SoftwareRenderer() ? kSoftwareScale : 1.0f;
    const char* text = std::getenv("ESCAPE_RENDER_SCALE");
    const float scale = text ? static_cast<float>(std::atof(text)) : fallback;
    // atof gives 0 for text that is no number, so such a setting uses the fallback, as do zero and
    // negatives. A setting of 0.1 becomes 0.25 and 2 becomes 1.
    return scale > 0 ? std::clamp(scale, 0.25f, 1.0f) : fallback;
}

// The largest axis without its sign, so a bounding sphere still covers a stretched or mirrored
// object: (-2, 1, 1) gives 2.
float MaxScale(glm::vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

// Members are built in the header's declaration order, not this list's: assets_ must precede
// textures_, and both must precede meshes_, which is handed pointers to them. Failures gather in
// error_, which ok() tests.
WorldView::WorldView(std::string contentRoot)
    : assets_(std::make_unique<AssetCache>(std::move(contentRoot))),
      textures_(std::make_unique<GpuTextures>(*assets_)),
      meshes_(std::make_unique<GpuMeshes>(assets_.get(), textures_.get())),
      post_(std::make_unique<PostChain>()),
      shadow_(std::make_unique<ShadowMap>(ShadowSize())),
      particles_(std::make_unique<Particles>()),
      scale_(RenderScale()),
      lightsPerObject_(gl::SoftwareRenderer() ? kSoftwareLights : LightSet::kPerObject) {
    BuildPrograms();
    if (!post_->ok()) error_ += post_->error();
    if (!shadow_->ok()) error_ += "the shadow map target is not supported";
    bindings_.reserve(1024);
    items_.reserve(2048);
    opaque_.reserve(2048);
    blended_.reserve(256);
    // Twelve floats a light: position, colour and spot, four each. SetLights starts those blocks
    // at 0, 32 and 64, which leaves room for eight lights in each; a different kPerObject needs
    // different starts.
    lightUpload_.resize(static_cast<std::size_t>(LightSet::kPerObject) * 12);
}

WorldView::~WorldView() {
    // glDeleteProgram ignores 0, so a program that never got an id needs no test here.
    for (unsigned p : {world_.id, skinned_.id, depth_.id, depthSkinned_.id, particleProgram_}) glDeleteProgram(p);
}

// Uniform locations belong to one linked program, so the plain and skinned variants each need
// their own set even though the names are the same.
WorldView::Program WorldView::WorldProgram(const char* defines) {
    Program p;
    p.id = gl::BuildProgram(shaders::kWorldVertex, shaders::kWorldFragment, defines, error_);
    auto u = [&](const char* name) { return gl::Uniform(p.id, name); };
    p.viewProj = u("uViewProj");
    p.model = u("uModel");
    p.normal = u("uNormal");
    p.objectScale = u("uObjectScale");
    p.tiling = u("uTiling");
    p.handedness = u("uHandedness");
    p.base = u("uBase");
    p.normalMap = u("uNormalMap");
    p.shadow = u("uShadow");
    p.tint = u("uTint");
    p.maps = u("uMaps");
    p.emission = u("uEmission");
    p.roughness = u("uRoughness");
    p.eye = u("uEye");
    p.ambient = u("uAmbient");
    p.fogColor = u("uFogColor");
    p.fog = u("uFog");
    p.lightCount = u("uLightCount");
    p.lightPos = u("uLightPos");
    p.lightColor = u("uLightColor");
    p.lightSpot = u("uLightSpot");
    p.torchPos = u("uTorchPos");
    p.torchDir = u("uTorchDir");
    p.torchColor = u("uTorchColor");
    p.torchShadow = u("uTorchShadow");
    p.shadowOn = u("uShadowOn");
    p.joints = u("uJoints");
    return p;
}

WorldView::DepthProgram WorldView::ShadowProgram(const char* defines) {
    DepthProgram p;
    p.id = gl::BuildProgram(shaders::kDepthVertex, shaders::kDepthFragment, defines, error_);
    p.viewProj = gl::Uniform(p.id, "uViewProj");
    p.model = gl::Uniform(p.id, "uModel");
    p.joints = gl::Uniform(p.id, "uJoints");
    return p;
}

void WorldView::BuildPrograms() {
    world_ = WorldProgram("");
    skinned_ = WorldProgram("#define SKINNED\n");
    depth_ = ShadowProgram("");
    depthSkinned_ = ShadowProgram("#define SKINNED\n");
    particleProgram_ = gl::BuildProgram(shaders::kParticleVertex, shaders::kParticleFragment, "", error_);
    auto u = [&](const char* name) { return gl::Uniform(particleProgram_, name); };
    // Filled by position, so this order must match the fields of particle_ in the header. They are
    // all ints, and the compiler would accept a swapped pair.
    particle_ = {u("uViewProj"), u("uRight"), u("uUp"),       u("uEye"), u("uTorchPos"),
                 u("uTorchDir"), u("uTorchColor"), u("uFogColor"), u("uFog")};
    // Sampler units are stored in the program and stay set, so once is enough; glUniform writes to
    // the bound program, hence the glUseProgram. SetMaterial binds units 0 and 1, and Draw binds
    // the shadow map to 2.
    for (const Program* p : {&world_, &skinned_}) {
        glUseProgram(p->id);
        glUniform1i(p->base, 0);
        glUniform1i(p->normalMap, 1);
        glUniform1i(p->shadow, 2);
    }
    glUseProgram(0);
}

void WorldView::OnSceneLoaded(Engine& engine) {
    // Slots of the old scene's renderers mean nothing now; persistent objects bind again below.
    bindings_.clear();
    // Cleared along with bindings_, whose entries hold indices of figures.
    figures_.Reset();
    particles_->Reset();
    cinematics_ = nullptr;
    Preload(engine);
    for (GameObject* object : engine.objects()) {
        // Only a root object counts, and if several share the name the last one is kept. Tick
        // hands it to ChooseView.
        if (!object->parent() && object->name() == "Cinematics") cinematics_ = object;
        if (MeshRenderer* renderer = object->GetComponent<MeshRenderer>()) Bind(*renderer);
    }
}

// Every model and texture the scene names is decoded at once on a few threads, before the
// renderers bind one after another.
void WorldView::Preload(const Engine& engine) {
    std::vector<std::string> models, textures;
    for (GameObject* object : engine.objects()) {
        const MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
        if (!renderer) continue;
        const std::string& mesh = renderer->mesh;
        // Built-in shapes are left out of the model list. Several renderers can name meshes of one
        // model, so only the model part is kept and repeats are dropped below.
        if (!mesh.empty() && !IsShapeName(mesh)) models.emplace_back(SplitMeshName(mesh).model);
        for (const Texture* texture : {&renderer->material().mainTexture(), &renderer->material().normalMap()})
            if (*texture) textures.push_back(texture->name());
    }
    for (std::vector<std::string>* names : {&models, &textures}) {
        // unique removes only neighbouring repeats, so the sort has to come first: a, b, a becomes
        // a, a, b and then a, b.
        std::sort(names->begin(), names->end());
        names->erase(std::unique(names->begin(), names->end()), names->end());
    }
    assets_->Preload(models, textures);
}

// Appends a binding and stores its index in the renderer. Slots are not reused until the next
// scene load clears them all. It returns an index because a later push_back may move the bindings.
int WorldView::Bind(MeshRenderer& renderer) {
    Binding binding;
    binding.owner = Handle<MeshRenderer>(&renderer);
    binding.mesh = meshes_->Resolve(renderer.mesh);
    const GpuMesh& mesh = meshes_->meshes()[static_cast<std::size_t>(binding.mesh)];
    // Only a mesh with a skin and a model gets a figure; otherwise the index stays -1 and must not
    // be used to ask for joint rows.
    if (mesh.skin >= 0 && mesh.model) binding.figure = figures_.Add(*mesh.model, mesh.skin, renderer.gameObject());
    RefreshTextures(binding, renderer);
    renderer.renderSlot = static_cast<int>(bindings_.size());
    bindings_.push_back(binding);
    return renderer.renderSlot;
}

// The renderer's binding, made now for one that appeared since the scene was built (or whose slot
// belonged to an object gone since), and its textures found again when a script changed them.
int WorldView::SlotOf(MeshRenderer& renderer) {
    int slot = renderer.renderSlot;
    // The range is tested before the slot is used as an index: a persistent object may still hold
    // slot 40 when the new scene has bound only 30. A slot in range can belong to another
    // renderer, which the owner check catches.
    if (slot < 0 || static_cast<std::size_t>(slot) >= bindings_.size() ||
        bindings_[static_cast<std::size_t>(slot)].owner.Get() != &renderer)
        slot = Bind(renderer);
    Binding& binding = bindings_[static_cast<std::size_t>(slot)];
    if (binding.revision != renderer.material().textureRevision()) RefreshTextures(binding, renderer);
    return slot;
}

void WorldView::RefreshTextures(Binding& binding, const MeshRenderer& renderer) {
    const Material& material = renderer.material();
    // Remembering the revision keeps SlotOf from looking the names up again until the material's
    // textures change.
    binding.revision = material.textureRevision();
    // Zero stands for no texture of the renderer's own and lets SetMaterial fall through to the
    // model's.
    binding.base = material.mainTexture() ? textures_->Named(material.mainTexture().name(), true) : 0;
    binding.normal = material.normalMap() ? textures_->Named(material.normalMap().name(), false) : 0;
}

void WorldView::PickEnvironment(glm::vec3 eye) {
    const Environment* chosen = nullptr;
    float best = 0;
    for (const Environment* e : gather_.environments) {
        const glm::vec3 d = Glm(e->transform().position()) - eye;
        const float distance = glm::dot(d, d);
        // Distances are squared, and those within 0.01 count as a tie that the higher enabledOrder
        // wins. With best at 4.0 and order 3, a candidate at 4.005 with order 7 is taken, though
        // it is slightly farther.
        if (!chosen || distance < best - 0.01f || (distance <= best + 0.01f && e->enabledOrder() > chosen->enabledOrder())) {
            chosen = e;
            best = distance;
        }
    }
    if (chosen) {
        ambient_ = ToLinear(chosen->ambient);
        fogColor_ = ToLinear(chosen->fogColor);
        fogStart_ = chosen->fogStart;
        fogEnd_ = chosen->fogEnd;
        exposure_ = chosen->exposure;
    } else {
        // The mood before levels set their own: a dim room and a near black fog.
        ambient_ = glm::vec3(0.05f, 0.05f, 0.06f);
        fogColor_ = glm::vec3(0.002f, 0.002f, 0.003f);
        fogStart_ = 8;
        fogEnd_ = 30;
        exposure_ = 1;
    }
}

// Something walking within a few metres makes the torch falter faintly, along a noise curve.
float WorldView::Falter(glm::vec3 eye) const {
    constexpr float kNear = 7.0f;
    float nearest = kNear;
    for (const NavMeshAgent* walker : gather_.walkers)
        nearest = std::min(nearest, glm::length(Glm(walker->transform().position()) - eye));
    // Starting nearest at the limit means that no walkers and only distant walkers both end here,
    // at full brightness. A walker at 3.5 gives a closeness of 0.5, so the factor is 1 - 0.15 *
    // noise.
    if (nearest >= kNear) return 1.0f;
    const float closeness = 1.0f - nearest / kNear;
    return 1.0f - 0.3f * closeness * LightSet::Noise(time_ * 11.0f);
}

// The torch hangs a little right of and below the eye, so the shadows it casts can be seen.
void WorldView::PlaceTorch(const GameObject* view) {
    // Off until a lit flashlight is found. On an early return the other torch fields keep old
    // values, so readers must check torchOn_ first.
    torchOn_ = false;
    const Flashlight* torch = nullptr;
    // The first lit flashlight is a fallback; one on the view's own object replaces it wherever it
    // comes in the list.
    for (const Flashlight* f : gather_.flashlights)
        if (f->isOn && (!torch || &f->gameObject() == view)) torch = f;
    if (!torch) return;
    const Transform& t = torch->transform();
    torchOn_ = torch->intensity > 0;
    torchDir_ = glm::normalize(Glm(t.forward()));
    torchPos_ = Glm(t.position()) + Glm(t.right()) * 0.15f - Glm(t.up()) * 0.12f;
    torchColor_ = ToLinear(torch->color) * torch->intensity * Falter(Glm(t.position()));
    torchRange_ = torch->range;
    // spotAngle is the full cone in degrees. An angle of 60 gives a half angle of 30 degrees, an
    // outer cosine of about 0.866 and, at 0.55 of the half angle, an inner one of about 0.959. The
    // inner cosine is the larger because its angle is smaller.
    const float half = torch->spotAngle * 0.5f * kPi / 180.0f;
    torchCosOuter_ = std::cos(half);
    torchCosInner_ = std::cos(half * 0.55f);
    // lookAt breaks down when the direction is parallel to up, so within about 8 degrees of
    // vertical the z axis takes over.
    const glm::vec3 up = std::abs(torchDir_.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The 0.15 radians added to the cone, about 8.6 degrees, keep its edge away from the border of
    // the shadow map.
    torchViewProj_ = glm::perspectiveLH_NO(2 * half + 0.15f, 1.0f, 0.05f, torchRange_) *
                     glm::lookAtLH(torchPos_, torchPos_ + torchDir_, up);
}

// Makes one item for each part of every object that the camera sees or that casts into the torch's
// map. The fog distances, the torch and the collected lights must already be this frame's.
void WorldView::CollectItems(const glm::mat4& viewProj, glm::vec3 eye) {
    items_.clear();
    opaque_.clear();
    blended_.clear();
    const Frustum view(viewProj);
    // With the torch off this is built from an old matrix, which does no harm because the caster
    // test checks torchOn_ first.
    const Frustum torch(torchViewProj_);
    const auto& meshes = meshes_->meshes();
    const auto& parts = meshes_->parts();
    for (MeshRenderer* renderer : gather_.renderers) {
        const int slot = SlotOf(*renderer);
        // Taken after SlotOf, which may append to bindings_ and move its storage.
        const Binding& binding = bindings_[static_cast<std::size_t>(slot)];
        const GpuMesh& mesh = meshes[static_cast<std::size_t>(binding.mesh)];
        const Transform& transform = renderer->transform();
        glm::mat4 object = ObjectMatrix(transform);
        // Multiplied on the right, so the basis change acts on the model's own axes before the
        // object is placed.
        if (mesh.model) object = object * GpuMeshes::ModelBasis();
        const glm::vec3 centre = glm::vec3(object * glm::vec4(mesh.centre, 1));
        const glm::vec3 scale = Glm(transform.lossyScale());
        const float radius = mesh.radius * MaxScale(scale);
        const float distance = glm::length(centre - eye);
        // Beyond the fog's end a surface is the fog's colour, and a small thing deep in the fog is a
        // few pixels of it: not drawing either changes nothing a player can see.
        const bool visible = distance - radius < fogEnd_ && (distance < fogStart_ || radius > distance * kSmallInFog);
        const bool seen = visible && view.Sees(centre, radius);
        // Far shadows are lost in the torch's falloff; casters are the things near enough to show them.
        const bool casts = torchOn_ && renderer->castShadows && distance - radius < torchRange_ * kShadowReach &&
                           torch.Sees(centre, radius);
        // An object off screen is still kept if its shadow may fall into view.
        if (!seen && !casts) {
            ++stats_.culled;
            continue;
        }
        Item item;
        item.binding = slot;
        // Built-in shapes pass their size without sign, and the tiny addition keeps a flattened
        // axis above zero. All zeros mark a mesh that is not built in.
        item.scale = mesh.builtIn ? glm::abs(scale) + glm::vec3(1e-6f) : glm::vec3(0);
        item.distance = distance;
        item.shadows = casts;
        // Lights are picked once per object and shared by its parts. A pure caster gets none,
        // since the shadow pass does not light anything.
        item.lightCount = seen ? std::min(lights_.Pick(centre, radius, item.lights), lightsPerObject_) : 0;
        for (int p = 0; p < mesh.partCount; ++p) {
            const GpuPart& part = parts[static_cast<std::size_t>(mesh.firstPart + p)];
            item.part = mesh.firstPart + p;
            // A skinned part is posed by its joints, so only the object's matrix applies; a rigid
            // part first goes through its own place in the model.
            item.model = part.skinned ? object : object * part.local;
            // A negative determinant means the matrix mirrors, as a scale of (-1, 1, 1) does; two
            // mirrored axes cancel out.
            item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
            item.transparent = renderer->transparent || part.transparent;
            // An index stays valid when items_ grows, where a pointer would not.
            const int index = static_cast<int>(items_.size());
            items_.push_back(item);
            if (!seen) continue;
            (item.transparent ? blended_ : opaque_).push_back(index);
        }
    }
    // Solid surfaces near to far, so hidden pixels fail the depth test before they are shaded;
    // blended ones far to near, so each lies over what is behind it.
    std::sort(opaque_.begin(), opaque_.end(), [&](int a, int b) { return items_[static_cast<std::size_t>(a)].distance < items_[static_cast<std::size_t>(b)].distance; });
    std::sort(blended_.begin(), blended_.end(), [&](int a, int b) { return items_[static_cast<std::size_t>(a)].distance > items_[static_cast<std::size_t>(b)].distance; });
}

void WorldView::ShadowPass() {
    shadow_->Begin();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both faces write depth, so open or single-sided shapes cast a shadow from either side.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the torch, more on steep slopes, so that lit surfaces do not
    // shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    const auto& parts = meshes_->parts();
    // Rigid parts go first and skinned ones second, so the program changes once instead of between
    // items.
    for (int pass = 0; pass < 2; ++pass) {
        const DepthProgram& p = pass == 0 ? depth_ : depthSkinned_;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(torchViewProj_));
        for (const Item& item : items_) {
            // Blended surfaces cast no shadow, even when their item was marked as a caster.
            if (!item.shadows || item.transparent) continue;
            const GpuPart& part = parts[static_cast<std::size_t>(item.part)];
            if (part.skinned != (pass == 1)) continue;
            const Binding& binding = bindings_[static_cast<std::size_t>(item.binding)];
            if (part.skinned) {
                const auto& rows = figures_.Rows(binding.figure, frame_);
                glUniform4fv(p.joints, static_cast<GLsizei>(rows.size()), glm::value_ptr(rows[0]));
            }
            glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
            glBindVertexArray(part.vao);
            // The last argument is a byte offset into the index buffer held by the vertex array: a
            // firstIndex of 300 means byte 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(part.firstIndex) * sizeof(uint32_t)));
            ++stats_.shadowDraws;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The frame's fog and torch, which surfaces and particles light alike; `p` is the bound program's locations.
template <class Locations>
void WorldView::SetFogAndTorch(const Locations& p) const {
    glUniform3fv(p.fogColor, 1, glm::value_ptr(fogColor_));
    // Sent as a start and an inverse width, sparing the shader a division: 8 to 30 gives 1/22,
    // about 0.045. The 0.01 floor covers an end at or before the start.
    glUniform2f(p.fog, fogStart_, 1.0f / std::max(fogEnd_ - fogStart_, 0.01f));
    // The fourth components carry the inverse range here and the outer and inner cosines below. An
    // inverse range of 0 marks the torch as off.
    glUniform4f(p.torchPos, torchPos_.x, torchPos_.y, torchPos_.z, torchOn_ ? 1.0f / torchRange_ : 0.0f);
    glUniform4f(p.torchDir, torchDir_.x, torchDir_.y, torchDir_.z, torchCosOuter_);
    glUniform4f(p.torchColor, torchColor_.r, torchColor_.g, torchColor_.b, torchCosInner_);
}

void WorldView::SetFrameUniforms(const Program& p, glm::vec3 eye) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniform3fv(p.eye, 1, glm::value_ptr(eye));
    glUniform3fv(p.ambient, 1, glm::value_ptr(ambient_));
    SetFogAndTorch(p);
    glUniformMatrix4fv(p.torchShadow, 1, GL_FALSE, glm::value_ptr(torchViewProj_));
    glUniform1f(p.shadowOn, torchOn_ ? 1.0f : 0.0f);
}

void WorldView::SetMaterial(const Program& p, const Item& item, const GpuPart& part) {
    const Binding& binding = bindings_[static_cast<std::size_t>(item.binding)];
    const GpuMesh& mesh = meshes_->meshes()[static_cast<std::size_t>(binding.mesh)];
    // The owner is alive here because CollectItems went through SlotOf for this renderer in the
    // same frame.
    const Material& material = binding.owner.Get()->material();
    const Vector3 tiling = material.tiling();
    glUniform2f(p.tiling, tiling.x, tiling.y);
    const Color color = material.color();
    const glm::vec3 tint = ToLinear(color) * glm::vec3(part.baseColor);
    glUniform4f(p.tint, tint.r, tint.g, tint.b, color.a * part.baseColor.a);
    const glm::vec3 emission = ToLinear(material.emission()) + part.emissive;
    glUniform3fv(p.emission, 1, glm::value_ptr(emission));
    // A part with a material of its own in the model uses that roughness; the others use the
    // renderer's.
    glUniform1f(p.roughness, part.material >= 0 ? part.roughness : material.roughness());
    // The renderer's own textures first, then the model's, then plain white and a flat surface.
    const unsigned base = mesh.placeholder ? textures_->placeholder()
                          : binding.base   ? binding.base
                          : part.base      ? part.base
                                           : textures_->white();
    const unsigned normalMap = binding.normal ? binding.normal : part.normal ? part.normal : textures_->flatNormal();
    // Tells the shader whether each map is a real one or just the neutral default.
    glUniform2f(p.maps, base == textures_->white() ? 0.0f : 1.0f, normalMap == textures_->flatNormal() ? 0.0f : 1.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, normalMap);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, base);
}

void WorldView::SetLights(const Program& p, const Item& item) {
    const auto& samples = lights_.samples();
    for (int i = 0; i < item.lightCount; ++i) {
        const LightSample& s = samples[static_cast<std::size_t>(item.lights[static_cast<std::size_t>(i)])];
        // Each light takes four floats in each block: light 2 writes 8 to 11, 40 to 43 and 72 to
        // 75.
        std::copy_n(glm::value_ptr(s.position), 4, &lightUpload_[static_cast<std::size_t>(i) * 4]);
        std::copy_n(glm::value_ptr(s.color), 4, &lightUpload_[static_cast<std::size_t>(32 + i * 4)]);
        std::copy_n(glm::value_ptr(s.spot), 4, &lightUpload_[static_cast<std::size_t>(64 + i * 4)]);
    }
    // Sent even when zero, or the previous item's lights would still count for this one.
    glUniform1i(p.lightCount, item.lightCount);
    if (item.lightCount == 0) return;
    glUniform4fv(p.lightPos, item.lightCount, &lightUpload_[0]);
    glUniform4fv(p.lightColor, item.lightCount, &lightUpload_[32]);
    glUniform4fv(p.lightSpot, item.lightCount, &lightUpload_[64]);
}

// skinnedBound must tell which of the two programs is bound on entry; it is updated on a switch,
// so runs of the same kind do not rebind.
void WorldView::DrawItem(const Item& item, bool& skinnedBound) {
    const GpuPart& part = meshes_->parts()[static_cast<std::size_t>(item.part)];
    const Program& p = part.skinned ? skinned_ : world_;
    if (part.skinned != skinnedBound) {
        glUseProgram(p.id);
        skinnedBound = part.skinned;
    }
    if (part.skinned) {
        const auto& rows = figures_.Rows(bindings_[static_cast<std::size_t>(item.binding)].figure, frame_);
        glUniform4fv(p.joints, static_cast<GLsizei>(rows.size()), glm::value_ptr(rows[0]));
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: a surface stretched by
    // 2 along x has its normal's x halved.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(p.normal, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform3fv(p.objectScale, 1, glm::value_ptr(item.scale));
    glUniform1f(p.handedness, item.mirrored ? -1.0f : 1.0f);
    SetMaterial(p, item, part);
    SetLights(p, item);
    // Outsides wind clockwise on screen in this left-handed world; a mirroring matrix turns them.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(part.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(part.firstIndex) * sizeof(uint32_t)));
    ++stats_.draws;
    stats_.triangles += part.indexCount / 3;
}

void WorldView::SurfacePass(const std::vector<int>& order, bool blended) {
    glEnable(GL_DEPTH_TEST);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces still test against solid depth but write none, so they cannot hide one
        // another or the particles drawn later.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // Decals lie on the surface they mark; pull them forward so they win the depth test.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }
    // This flag and the bound program must agree before the first DrawItem, which only switches
    // when they differ.
    bool skinnedBound = false;
    glUseProgram(world_.id);
    for (int index : order) DrawItem(items_[static_cast<std::size_t>(index)], skinnedBound);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // glClear obeys the depth mask, so leaving it off would keep the next clear from resetting
    // depth.
    glDepthMask(GL_TRUE);
}

void WorldView::ParticlePass(const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 right, glm::vec3 up) {
    int additive = 0, blended = 0;
    particles_->Upload(additive, blended);
    stats_.particles = additive + blended;
    if (additive + blended == 0) return;
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(particle_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(particle_.right, 1, glm::value_ptr(right));
    glUniform3fv(particle_.up, 1, glm::value_ptr(up));
    glUniform3fv(particle_.eye, 1, glm::value_ptr(eye));
    SetFogAndTorch(particle_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(particles_->vao());
    if (additive > 0) {
        // Adding light gives the same sum in any order, so this group needs no sorting among
        // itself.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        // Six vertices make the two triangles of one quad, repeated for each particle.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, additive);
    }
    if (blended > 0) {
        // The blended group follows the additive one in the instance buffer.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // GL 3.3 has no instanced draw with a starting instance, so the attributes are pointed
        // past the additive group, then set back for the next frame.
        particles_->BindFrom(additive);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, blended);
        particles_->BindFrom(0);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void WorldView::Tick(Engine& engine) {
    // A second call within a frame does nothing, so a caller may tick first and Draw can still
    // call this without moving time twice.
    if (tickedFrame_ == engine.frameCount()) return;
    tickedFrame_ = engine.frameCount();
    time_ = static_cast<float>(engine.gameTime());
    gather_.Collect(engine);
    view_ = ChooseView(engine, gather_.cameras, cinematics_);
    const float step = static_cast<float>(engine.scaledStep());
    figures_.Advance(step);
    // Figures have already advanced, but without a view the torch and particles stay as they were.
    if (!view_.object) return;
    // Must come before the particle update, which is given torchOn_.
    PlaceTorch(view_.object);
    const Transform& camera = view_.object->transform();
    particles_->Update(gather_.emitters, step, Glm(camera.position()), Glm(camera.forward()), torchOn_);
}

bool WorldView::Draw(Engine& engine, int width, int height) {
    Tick(engine);
    stats_ = {};
    frame_ = engine.frameCount();
    if (!view_.object) return false;
    const Transform& camera = view_.object->transform();
    const glm::vec3 eye = Glm(camera.position());
    const float fov = view_.camera ? view_.camera->fieldOfView : 60.0f;
    const float nearPlane = view_.camera ? view_.camera->near : 0.05f, farPlane = view_.camera ? view_.camera->far : 200.0f;
    // The inverse of the camera's placement: undo the position, then the rotation, whose conjugate
    // is its inverse at unit length. The camera's scale plays no part.
    const glm::mat4 viewMatrix = glm::mat4_cast(glm::conjugate(Glm(camera.rotation()))) * glm::translate(glm::mat4(1), -eye);
    // The height must not be zero, since the aspect ratio divides by it.
    viewProj_ = glm::perspectiveLH_NO(fov * kPi / 180.0f, static_cast<float>(width) / static_cast<float>(height), nearPlane, farPlane) *
                viewMatrix;
    // Both this and the light collection must precede CollectItems, which culls by the fog
    // distances and picks from the collected lights.
    PickEnvironment(eye);
    lights_.Collect(gather_.lights, engine.gameTime());
    CollectItems(viewProj_, eye);

    // Done before the post chain begins, as the shadow map is a target of its own. With the torch
    // off the map keeps old depths, and shadowOn tells the shader so.
    if (torchOn_) ShadowPass();
    post_->Begin(width, height, scale_);
    // Clearing to the fog's colour lets empty background match surfaces lost in the fog.
    glClearColor(fogColor_.r, fogColor_.g, fogColor_.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The shadow map stays on unit 2 for all surfaces, since SetMaterial only touches units 0 and
    // 1.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadow_->texture());
    glActiveTexture(GL_TEXTURE0);
    SetFrameUniforms(skinned_, eye);
    SetFrameUniforms(world_, eye);
    SurfacePass(opaque_, false);
    SurfacePass(blended_, true);
    ParticlePass(viewProj_, eye, Glm(camera.right()), Glm(camera.up()));
    // The remainder keeps the number small however long the game runs: frame 200 passes 6, and the
    // values repeat after 97 frames.
    post_->Finish(width, height, exposure_, static_cast<float>(frame_ % 97), true);
    glBindVertexArray(0);
    return true;
}
