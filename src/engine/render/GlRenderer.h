#pragma once
// Draws the running game with OpenGL 3.3 core, keeping to what GLES 3.0 also has: the 3D view (see
// WorldView), then the canvases, then the ads over everything. The window's context must be current.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/render/AdOverlay.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextFit.h"
#include "engine/render/UiLayout.h"
#include "engine/render/WorldView.h"
#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/Handle.h"

class Window;

class GlRenderer : public EngineSystem {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // `contentRoot`: where models and textures are read from (empty: the usual content folder).
    explicit GlRenderer(Window& window, std::string contentRoot = {}, std::string fontPath = kDefaultFont);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False (with the reason) when the shaders did not build; nothing is drawn then.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Draws each frame when on (the window); screenshots switch it on for the frame they keep.
    void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    void OnSceneLoaded(Engine& engine) override;
    void OnRender(Engine& engine) override;
    void Draw(Engine& engine);
    const WorldStats& worldStats() const { return world_->stats(); }

    // The button the player holds down, drawn pressed.
    void SetPressed(const Button* button) { pressed_ = button; }
    AdOverlay& ads() { return ads_; }
    UiLayout& layout() { return layout_; }

private:
    void BuildUi();
    void DrawUi(Engine& engine, int width, int height);
    void DrawAds(Engine& engine, int width, int height);
    void Quad(const ScreenRect& rect, Color color, unsigned texture, int width, int height);
    void Label(std::string_view text, int fontSize, float unit, const ScreenRect& rect, Color color, int frame,
               int width, int height);

    Window& window_;
    FontSet fonts_;
    TextFitter fitter_{fonts_};  // UI texts wrapped and shrunk into their boxes
    TextCache text_;  // draws with fonts_
    UiLayout layout_;
    AdOverlay ads_;
    std::vector<const BannerView*> banners_;  // reused every frame
    Handle<const Button> pressed_;  // tests false once the button is gone
    bool ok_ = false;
    bool drawEveryFrame_ = true;
    std::string error_;

    std::unique_ptr<WorldView> world_;
    unsigned uiProgram_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    struct UiUniforms {
        int rect, color, textured, texture;
    } ui_{};
};
