#pragma once
// The 3D view is drawn into a floating-point target (at a fraction of the window on slow GL), then
// finished onto the window: a quarter-size blur of what glows brighter than white (flames, lamps), tone
// mapping with the level's exposure, a vignette and a fine film grain.
#include <string>

class PostChain {
public:
    PostChain();
    ~PostChain();
    PostChain(const PostChain&) = delete;
    PostChain& operator=(const PostChain&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Binds the scene target, sized `scale` times the window (made again when the size changes).
    void Begin(int windowWidth, int windowHeight, float scale);
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws the finished picture over the whole window (framebuffer 0).
    void Finish(int windowWidth, int windowHeight, float exposure, float grainSeed, bool bloom);

private:
    void Resize(int width, int height);
    void Release();
    void Pass(unsigned program, unsigned target, int width, int height);

    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    unsigned bloomFbo_[2] = {0, 0}, bloomColor_[2] = {0, 0};
    unsigned emptyVao_ = 0;
    unsigned bright_ = 0, blur_ = 0, composite_ = 0;
    struct {
        int brightScene, brightTexel, blurImage, blurStep, scene, bloom, exposure, grain, bloomOn;
    } u_{};
    int width_ = 0, height_ = 0;
    std::string error_;
};
