/*
 * Gives the scene a half-float target, then turns it into the window's picture with full-screen
 * triangles. Begin binds that target, remaking all targets when the scaled size differs; the scene
 * is drawn; Finish then extracts and blurs the glow if asked and composites onto framebuffer 0.
 * Finish reads the targets and size that Begin set, so Begin comes first. Program and target
 * failures both land in error_, so ok() can turn false after construction.
 */
#include "engine/render/PostChain.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/GlProgram.h"
#include "engine/render/ShaderSources.h"

namespace {
// The glow is blurred at a quarter of the view's size: soft anyway, and a sixteenth of the pixels.
constexpr int kBloomDivisor = 4;

unsigned ColorTarget(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    // The default minifying filter expects mipmaps and would leave this single-level texture
    // incomplete. Linear filtering also lets the blur sample between texels, and clamping stops
    // taps past an edge from wrapping to the far side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

unsigned Framebuffer(unsigned color) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    return fbo;
}
}  // namespace

PostChain::PostChain() {
    bright_ = gl::BuildProgram(shaders::kScreenVertex, shaders::kBrightFragment, "", error_);
    blur_ = gl::BuildProgram(shaders::kScreenVertex, shaders::kBlurFragment, "", error_);
    composite_ = gl::BuildProgram(shaders::kScreenVertex, shaders::kCompositeFragment, "", error_);
    // Fills u_ by position, so the order must match its fields; they are all ints, and the
    // compiler would not notice a swap.
    u_ = {gl::Uniform(bright_, "uScene"), gl::Uniform(bright_, "uTexel"),      gl::Uniform(blur_, "uImage"),
          gl::Uniform(blur_, "uStep"),    gl::Uniform(composite_, "uScene"),   gl::Uniform(composite_, "uBloom"),
          gl::Uniform(composite_, "uExposure"), gl::Uniform(composite_, "uGrainSeed"), gl::Uniform(composite_, "uBloomOn")};
    // Core profiles refuse to draw with no vertex array bound, even though the screen shader takes
    // its corners from gl_VertexID alone.
    glGenVertexArrays(1, &emptyVao_);
}

PostChain::~PostChain() {
    Release();
    glDeleteProgram(bright_);
    glDeleteProgram(blur_);
    glDeleteProgram(composite_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void PostChain::Release() {
    // OpenGL ignores the name 0 in these calls, so this also works before the first Resize.
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteFramebuffers(2, bloomFbo_);
    glDeleteTextures(2, bloomColor_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
}

void PostChain::Resize(int width, int height) {
    Release();
    width_ = width;
    height_ = height;
    sceneColor_ = ColorTarget(width, height);
    sceneFbo_ = Framebuffer(sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    // Attaches to the bound framebuffer: Framebuffer() left the scene's bound, and the glow
    // targets below will replace it.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) error_ = "the floating-point target is not supported";
    for (int i = 0; i < 2; ++i) {
        bloomColor_[i] = ColorTarget(std::max(1, width / kBloomDivisor), std::max(1, height / kBloomDivisor));
        bloomFbo_[i] = Framebuffer(bloomColor_[i]);
    }
}

void PostChain::Begin(int windowWidth, int windowHeight, float scale) {
    // Rounds to the nearest pixel: 1365 at a scale of 0.5 gives 683. A window of zero size still
    // gets a 1x1 target.
    const int w = std::max(1, static_cast<int>(static_cast<float>(windowWidth) * scale + 0.5f));
    const int h = std::max(1, static_cast<int>(static_cast<float>(windowHeight) * scale + 0.5f));
    if (w != width_ || h != height_) Resize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, width_, height_);
}

// Callers bind the vertex array and input textures and set the uniforms beforehand.
void PostChain::Pass(unsigned program, unsigned target, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostChain::Finish(int windowWidth, int windowHeight, float exposure, float grainSeed, bool bloom) {
    // Any of these could reject or mix the full-screen triangle. They are not restored, so later
    // drawing must set its own state.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    const int hw = std::max(1, width_ / kBloomDivisor), hh = std::max(1, height_ / kBloomDivisor);
    if (bloom) {
        glBindTexture(GL_TEXTURE_2D, sceneColor_);
        // glUniform calls act on the program in use, so it is selected before Pass selects it
        // again.
        glUseProgram(bright_);
        glUniform1i(u_.brightScene, 0);
        // Four filtered taps a texel apart average the 4x4 pixels under each glow pixel.
        glUniform2f(u_.brightTexel, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
        Pass(bright_, bloomFbo_[0], hw, hh);
        glUseProgram(blur_);
        glUniform1i(u_.blurImage, 0);
        // A target can't be read while it is written, so the two alternate: across from 0 into 1,
        // then down from 1 into 0. The result ends in bloomColor_[0], which the composite reads.
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, bloomColor_[i]);
            glUniform2f(u_.blurStep, i == 0 ? 1.0f / static_cast<float>(hw) : 0, i == 0 ? 0 : 1.0f / static_cast<float>(hh));
            Pass(blur_, bloomFbo_[1 - i], hw, hh);
        }
    }
    glUseProgram(composite_);
    glUniform1i(u_.scene, 0);
    glUniform1i(u_.bloom, 1);
    glUniform1f(u_.exposure, exposure);
    glUniform1f(u_.grain, grainSeed);
    glUniform1f(u_.bloomOn, bloom ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    // Bound even with the glow off; uBloomOn then keeps the shader from reading what an earlier
    // frame left there.
    glBindTexture(GL_TEXTURE_2D, bloomColor_[0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    // A view drawn smaller is stretched by the finishing pass itself: software GL's scaled copy
    // between framebuffers costs several times this pass.
    Pass(composite_, 0, windowWidth, windowHeight);
}
