/*
 * Draws a frame in layers: the 3D world or a plain dark clear, then the UI, then the ads over
 * everything. Flat rectangles and text alike go through Quad, which stretches one unit square with
 * a single shader program. DrawUi sets up the GL state, program and vertex array that DrawAds goes
 * on using, so their order matters. Setup errors gather in error_, and if there are any, ok_ stays
 * false and nothing is drawn.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "engine/adnet/AdNetwork.h"
#include "engine/content/ContentPaths.h"
#include "engine/loop/Engine.h"
#include "engine/render/CornerQuad.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Window.h"
#include "platform/UI.h"

namespace {
Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }
}  // namespace

GlRenderer::GlRenderer(Window& window, std::string contentRoot, std::string fontPath)
    : window_(window), fonts_(std::move(fontPath)), text_(fonts_) {
    world_ = std::make_unique<WorldView>(contentRoot.empty() ? ContentPaths::Root() : std::move(contentRoot));
    error_ = world_->error();
    // BuildUi appends to the world's error text, so ok_ must be decided after it and covers both.
    BuildUi();
    ok_ = error_.empty();
}

GlRenderer::~GlRenderer() {
    glDeleteProgram(uiProgram_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
}

void GlRenderer::BuildUi() {
    uiProgram_ = gl::BuildProgram(shaders::kUiVertex, shaders::kUiFragment, "", error_);
    auto u = [&](const char* name) { return gl::Uniform(uiProgram_, name); };
    ui_ = {u("uRect"), u("uColor"), u("uTextured"), u("uTexture")};
    // Two triangles covering the square from 0, 0 to 1, 1, which lets uRect act as a plain offset
    // and size.
    const float corners[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    gl::MakeCornerQuad(corners, quadVao_, quadVbo_);
    glBindVertexArray(0);
}

void GlRenderer::OnSceneLoaded(Engine& engine) {
    if (ok_) world_->OnSceneLoaded(engine);
}

// Clips and particles move on every frame, also while only a later frame is kept (screenshots).
void GlRenderer::OnRender(Engine& engine) {
    if (drawEveryFrame_) Draw(engine);
    else if (ok_) world_->Tick(engine);
}

// The world's own dark, where there is no 3D view (the loading scene, the menu).
void GlRenderer::Draw(Engine& engine) {
    int width = 0, height = 0;
    window_.Size(width, height);
    // A window with no area is skipped, since Quad divides by the width and height.
    if (!ok_ || width <= 0 || height <= 0) return;
    if (!world_->Draw(engine, width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.02f, 0.02f, 0.03f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Bound again whichever way the world went, so that the UI lands in the window and not in a
    // target the world pass may have used.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    DrawUi(engine, width, height);
    DrawAds(engine, width, height);
    text_.Sweep(engine.frameCount());
}

void GlRenderer::Quad(const ScreenRect& rect, Color color, unsigned texture, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Turns pixels with y down into clip space with y up, hence the negative height. In a 1280x720
    // window the rectangle at 320, 180 sized 640x360 gives offset -0.5, 0.5 and size 1, -1.
    glUniform4f(ui_.rect, rect.x / w * 2 - 1, 1 - rect.y / h * 2, rect.w / w * 2, -rect.h / h * 2);
    glUniform4f(ui_.color, color.r, color.g, color.b, color.a);
    // Texture 0 stands for no texture: the quad is then filled with the colour alone.
    glUniform1i(ui_.textured, texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// A text centred in its rectangle, at its own size in pixels.
void GlRenderer::Label(std::string_view text, int fontSize, float unit, const ScreenRect& rect, Color color, int frame,
                       int width, int height) {
    const TextTexture* texture = text_.Get(text, fontSize, unit, frame);
    if (!texture) return;
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    // Rounded to whole pixels so that texels fall on pixels and the text stays sharp: a text 50
    // wide in a rectangle 101 wide at x 100 would start at 125.5 and is moved to 126.
    Quad({std::round(rect.x + (rect.w - w) / 2), std::round(rect.y + (rect.h - h) / 2), w, h}, color, texture->texture,
         width, height);
}

void GlRenderer::DrawUi(Engine& engine, int width, int height) {
    layout_.Build(engine, width, height);
    // The UI is layered by drawing order alone, so depth testing is off. Culling is off as well,
    // because the flip in Quad reverses the winding of the triangles.
    glDisable(GL_DEPTH_TEST);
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
            // The left edge stays put, so a bar 200 pixels wide with a fill of 0.25 shows its
            // first 50 pixels.
            rect.w *= element.image->fillAmount();
            Color color = element.image->color();
            if (element.button && pressed_ == element.button) color = Darker(color, 0.65f);
            Quad(rect, color, 0, width, height);
        }
        if (element.text && element.text->color().a > 0) {
            const FittedText& fit = fitter_.Fit(element.text->text(), element.text->fontSize(), element.pixelsPerUnit,
                                                element.rect.w, element.rect.h);
            // The fitted scale multiplies the pixels per unit and leaves the font size alone, so
            // text too large for its rectangle is rendered smaller, not squeezed as a picture.
            Label(fit.text, element.text->fontSize(), element.pixelsPerUnit * fit.scale, element.rect,
                  element.text->color(), engine.frameCount(), width, height);
        }
    }
}

void GlRenderer::DrawAds(Engine& engine, int width, int height) {
    AdNetwork* network = engine.GetSystem<AdNetwork>();
    // Tracked before the null check, so the overlay also learns that there is no network.
    ads_.Track(network, engine.realTime());
    if (!network) return;
    // Pixels per point: 1.5 in a window 1080 pixels high.
    const float unit = static_cast<float>(height) / 720.0f;
    const int frame = engine.frameCount();
    network->CollectVisibleBanners(banners_);
    for (const BannerView* banner : banners_) {
        const ScreenRect rect = AdOverlay::BannerRect(*banner, width, height);
        Quad(rect, {0.92f, 0.92f, 0.9f, 1}, 0, width, height);
        Label("Test ad", 20, unit, rect, {0.1f, 0.1f, 0.1f, 1}, frame, width, height);
    }
    // Banners are drawn first, so a full-screen ad covers them too.
    if (!ads_.covering()) return;
    const ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    Quad(screen, {0.93f, 0.93f, 0.95f, 1}, 0, width, height);
    Label(ads_.rewarded() ? "Test ad\n<size=28>Rewarded: watch to the end for your reward</size>" : "Test ad", 64, unit,
          screen, {0.1f, 0.1f, 0.15f, 1}, frame, width, height);
    const ScreenRect close = AdOverlay::CloseButton(width, height);
    Quad(close, {0.2f, 0.2f, 0.25f, 1}, 0, width, height);
    const int left = ads_.secondsToClose(engine.realTime());
    static const char* kDigits[] = {"X", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The seconds left index the table directly: 3 shows "3", and 0 shows the X once the ad can be
    // closed. Anything above 9 is held at the last entry to stay inside the array.
    Label(kDigits[left < 10 ? left : 9], 28, unit, close, {1, 1, 1, 1}, frame, width, height);
}
