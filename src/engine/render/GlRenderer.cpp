/*
 * Draws a frame with OpenGL in three layers: the lit, fogged world, then the UI, then the ads on
 * top. The constructor compiles the shaders and uploads one mesh per shape plus a unit quad; Draw
 * reuses them, sending each object's matrices and colours as uniforms. Everything in the UI and
 * ads goes through Quad, with Label adding text textures. The ads pass relies on the GL state that
 * the UI pass leaves, so their order matters. Construction, drawing and destruction all need the
 * OpenGL context to be current.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "engine/adnet/AdNetwork.h"
#include "engine/loop/Engine.h"
#include "engine/render/Mat4.h"
#include "engine/render/ViewCamera.h"
#include "engine/render/Window.h"
#include "platform/MeshRenderer.h"
#include "platform/UI.h"

namespace {
// The game's dark mood: a dim room, a warm lantern with a short reach, and a near black fog.
constexpr float kAmbient = 0.3f;
// The visible share is exp(-density * distance): about 64% at 10 units and 11% at 50.
constexpr float kFogDensity = 0.045f;
// Also the clear colour, so far objects fade into the background without an edge.
const Color kFog{0.02f, 0.02f, 0.03f, 1};

// The attribute locations 0 and 1 must match the ones BuildMeshes sets up.
const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormal * aNormal;
    gl_Position = uViewProj * world;
})";

// Light falls off with distance: at d = 10 the divisor is 1 + 0.5 + 1.2 = 2.7. The 0.001 floor
// keeps the division valid when the light touches the surface. Emission is added after lighting,
// so it glows in the dark but still fades in fog. `fog` is the share of the surface that shows, 1
// meaning no fog.
const char* kWorldFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uEmission;
uniform vec3 uEye;
uniform vec3 uLight;
uniform vec3 uFog;
uniform float uFogDensity;
uniform float uAmbient;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toLight = uLight - vWorld;
    float d = max(length(toLight), 0.001);
    float diffuse = max(dot(n, toLight / d), 0.0) / (1.0 + 0.05 * d + 0.012 * d * d);
    vec3 lit = uColor * (uAmbient + 2.0 * diffuse * vec3(1.0, 0.88, 0.7)) + uEmission;
    float fog = clamp(exp(-uFogDensity * length(vWorld - uEye)), 0.0, 1.0);
    outColor = vec4(mix(uFog, lit, fog), 1.0);
})";

// uRect holds a corner and a size already in clip space. Quad passes a negative height, so corner
// (0, 0) is the top left on screen and texture row 0 lands at the top.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
out vec2 vUv;
void main() {
    vUv = aCorner;
    gl_Position = vec4(uRect.xy + aCorner * uRect.zw, 0.0, 1.0);
})";

// The colour multiplies the texture, so text takes its colour and transparency from uColor.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = uTextured != 0 ? texture(uTexture, vUv) * uColor : uColor;
})";

// Returns the shader even when it does not compile; the failure travels in `error`, which the
// constructor checks at the end.
unsigned Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint done = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
    if (!done) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
    }
    return shader;
}

unsigned Link(const char* vertex, const char* fragment, std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, error), fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion and goes when the program does,
    // so the destructor need not handle it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint done = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &done);
    // A compile log explains more than this message, so it is not overwritten.
    if (!done && error.empty()) error = "a shader program did not link";
    return program;
}

// The inverse transpose of the model's 3x3 part (its cofactors, scaled), so normals stay normal to
// surfaces under uneven scales.
void NormalMatrix(const Mat4& model, float out[9]) {
    auto a = [&](int r, int c) { return model.at(r, c); };
    float cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Wrapping the indices round gives each cofactor its sign without a separate +/-
            // table.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    const float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    // A model flattened to zero volume has no inverse, so the cofactors are used unscaled; the
    // fragment shader normalises the result anyway. For scale (2, 1, 1) the determinant is 2 and
    // the cofactors 1, 2, 2, giving 0.5, 1, 1.
    const float inv = std::abs(det) > 1e-12f ? 1.0f / det : 1.0f;
    // Stored column by column, as OpenGL expects when the upload asks for no transpose.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[c * 3 + r] = cof[r][c] * inv;
}

Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }
}  // namespace

// Any shader error leaves ok_ false, and Draw then does nothing.
GlRenderer::GlRenderer(Window& window, std::string fontPath) : window_(window), text_(std::move(fontPath)) {
    BuildShaders();
    BuildMeshes();
    ok_ = error_.empty();
}

GlRenderer::~GlRenderer() {
    glDeleteProgram(worldProgram_);
    glDeleteProgram(uiProgram_);
    glDeleteVertexArrays(static_cast<GLsizei>(meshVao_.size()), meshVao_.data());
    glDeleteBuffers(static_cast<GLsizei>(meshVbo_.size()), meshVbo_.data());
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
}

void GlRenderer::BuildShaders() {
    worldProgram_ = Link(kWorldVertex, kWorldFragment, error_);
    uiProgram_ = Link(kUiVertex, kUiFragment, error_);
    auto w = [&](const char* name) { return glGetUniformLocation(worldProgram_, name); };
    // Filled by position, so the names must stay in the order of the fields they go to.
    world_ = {w("uViewProj"), w("uModel"), w("uNormal"), w("uColor"), w("uEmission"), w("uEye"), w("uLight"),
              w("uFog"), w("uFogDensity")};
    auto u = [&](const char* name) { return glGetUniformLocation(uiProgram_, name); };
    ui_ = {u("uRect"), u("uColor"), u("uTextured"), u("uTexture")};
}

void GlRenderer::BuildMeshes() {
    glGenVertexArrays(static_cast<GLsizei>(meshVao_.size()), meshVao_.data());
    glGenBuffers(static_cast<GLsizei>(meshVbo_.size()), meshVbo_.data());
    // The array index is the MeshShape value, and DrawWorld looks meshes up by the same number.
    for (std::size_t i = 0; i < meshVao_.size(); ++i) {
        const std::vector<float> data = BuildShape(static_cast<MeshShape>(i));
        // Each vertex is six floats, position then normal, so 216 floats make 36 vertices. The
        // stride is 24 bytes and the normal starts at byte 12.
        meshVertices_[i] = static_cast<int>(data.size() / 6);
        glBindVertexArray(meshVao_[i]);
        glBindBuffer(GL_ARRAY_BUFFER, meshVbo_[i]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    }
    // Two triangles covering the unit square, which the UI vertex shader stretches to any
    // rectangle.
    const float corners[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

void GlRenderer::OnRender(Engine& engine) {
    // With drawEveryFrame_ off, nothing appears unless Draw is called directly.
    if (drawEveryFrame_) Draw(engine);
}

void GlRenderer::Draw(Engine& engine) {
    int width = 0, height = 0;
    window_.Size(width, height);
    // A window without area is skipped, which also keeps the aspect ratio from dividing by zero.
    if (!ok_ || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glClearColor(kFog.r, kFog.g, kFog.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawWorld(engine, width, height);
    DrawUi(engine, width, height);
    DrawAds(engine, width, height);
    // Comes after all three passes, once every label of this frame has asked for its texture.
    text_.Sweep(engine.frameCount());
}

void GlRenderer::DrawWorld(Engine& engine, int width, int height) {
    GameObject* camera = FindViewCamera(engine);
    // Without a camera the world stays plain fog colour, while the UI and ads are still drawn.
    if (!camera) return;
    const Vector3 eye = camera->transform().position();
    const Mat4 viewProj = Mat4::Perspective(60, static_cast<float>(width) / static_cast<float>(height), 0.05f, 200) *
                          Mat4::View(eye, camera->transform().rotation());
    // Set again on each draw because DrawUi leaves depth testing and culling off and blending on.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Shapes are wound for a left-handed world: their outsides turn clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(worldProgram_);
    glUniformMatrix4fv(world_.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(world_.eye, eye.x, eye.y, eye.z);
    // The lantern is carried a little above and behind the eye, so walls facing the player catch it.
    const Vector3 lantern = eye + camera->transform().up() * 0.2f - camera->transform().forward() * 0.3f;
    glUniform3f(world_.light, lantern.x, lantern.y, lantern.z);
    glUniform3f(world_.fog, kFog.r, kFog.g, kFog.b);
    glUniform1f(world_.fogDensity, kFogDensity);
    glUniform1f(glGetUniformLocation(worldProgram_, "uAmbient"), kAmbient);
    for (GameObject* object : engine.objects()) {
        if (!object->activeInHierarchy()) continue;
        const MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
        if (!renderer || !renderer->enabled()) continue;
        const Transform& transform = object->transform();
        // Built from world-space position, rotation and scale, so parents are already included.
        const Mat4 model = Mat4::Trs(transform.position(), transform.rotation(), transform.lossyScale());
        float normal[9];
        NormalMatrix(model, normal);
        glUniformMatrix4fv(world_.model, 1, GL_FALSE, model.m);
        glUniformMatrix3fv(world_.normal, 1, GL_FALSE, normal);
        const Material& material = renderer->material();
        const Color color = material.color();
        const Color emission = material.GetColor("_EmissionColor");
        glUniform3f(world_.color, color.r, color.g, color.b);
        glUniform3f(world_.emission, emission.r, emission.g, emission.b);
        const auto shape = static_cast<std::size_t>(ShapeNamed(renderer->mesh));
        glBindVertexArray(meshVao_[shape]);
        glDrawArrays(GL_TRIANGLES, 0, meshVertices_[shape]);
    }
}

// Converts pixels from the top left into clip space, where y points up. On a 1280 x 720 screen the
// rectangle (640, 360, 320, 180) becomes corner (0, 0) and size (0.5, -0.5). The UI program and
// quadVao_ must already be bound, as DrawUi does.
void GlRenderer::Quad(const ScreenRect& rect, Color color, unsigned texture, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    glUniform4f(ui_.rect, rect.x / w * 2 - 1, 1 - rect.y / h * 2, rect.w / w * 2, -rect.h / h * 2);
    glUniform4f(ui_.color, color.r, color.g, color.b, color.a);
    glUniform1i(ui_.textured, texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// A text centred in its rectangle, at its own size in pixels.
void GlRenderer::Label(std::string_view text, int fontSize, float unit, const ScreenRect& rect, Color color, int frame,
                       int width, int height) {
    const TextTexture* texture = text_.Get(text, fontSize, unit, frame);
    // No texture means no text; the rest of the frame carries on.
    if (!texture) return;
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    // Whole pixel positions keep the letters sharp: a 101 pixel text in a 200 pixel box starts at
    // 50, not 49.5.
    Quad({std::round(rect.x + (rect.w - w) / 2), std::round(rect.y + (rect.h - h) / 2), w, h}, color, texture->texture,
         width, height);
}

void GlRenderer::DrawUi(Engine& engine, int width, int height) {
    // Rebuilt on each draw, so the rectangles follow the current window size and scene.
    layout_.Build(engine, width, height);
    glDisable(GL_DEPTH_TEST);
    // The negative height in Quad flips the triangles' winding, so culling must not depend on it
    // here. With depth testing off too, later elements paint over earlier ones.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform1i(ui_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao_);
    for (const UiElement& element : layout_.elements()) {
        if (element.image && element.image->color().a > 0) {
            ScreenRect rect = element.rect;
            // Shrinks from the right, so a bar 200 pixels wide at 0.25 keeps its left 50. The text
            // below still uses the full rectangle.
            rect.w *= element.image->fillAmount();
            Color color = element.image->color();
            if (element.button && element.button == pressed_) color = Darker(color, 0.65f);
            Quad(rect, color, 0, width, height);
        }
        if (element.text && element.text->color().a > 0)
            Label(element.text->text(), element.text->fontSize(), element.pixelsPerUnit, element.rect,
                  element.text->color(), engine.frameCount(), width, height);
    }
}

void GlRenderer::DrawAds(Engine& engine, int width, int height) {
    AdNetwork* network = engine.GetSystem<AdNetwork>();
    // Runs before the null check so that a missing network also clears the overlay's state.
    ads_.Track(network, engine.realTime());
    if (!network) return;
    const float unit = static_cast<float>(height) / 720.0f;
    const int frame = engine.frameCount();
    network->CollectVisibleBanners(banners_);
    for (const BannerView* banner : banners_) {
        const ScreenRect rect = AdOverlay::BannerRect(*banner, width, height);
        Quad(rect, {0.92f, 0.92f, 0.9f, 1}, 0, width, height);
        Label("Test ad", 20, unit, rect, {0.1f, 0.1f, 0.1f, 1}, frame, width, height);
    }
    // The full-screen ad is painted after the banners and hides them along with the UI.
    if (!ads_.covering()) return;
    const ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    Quad(screen, {0.93f, 0.93f, 0.95f, 1}, 0, width, height);
    Label(ads_.rewarded() ? "Test ad\n<size=28>Rewarded: watch to the end for your reward</size>" : "Test ad", 64, unit,
          screen, {0.1f, 0.1f, 0.15f, 1}, frame, width, height);
    const ScreenRect close = AdOverlay::CloseButton(width, height);
    Quad(close, {0.2f, 0.2f, 0.25f, 1}, 0, width, height);
    const int left = ads_.secondsToClose(engine.realTime());
    static const char* kDigits[] = {"X", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // 0 seconds left shows the X that closes the ad, and the cap at 9 keeps the index inside the
    // table.
    Label(kDigits[left < 10 ? left : 9], 28, unit, close, {1, 1, 1, 1}, frame, width, height);
}
