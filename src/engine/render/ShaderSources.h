#pragma once
// The GLSL of every pass, written to the subset desktop GL 3.3 core and GLES 3.0 share.
namespace shaders {
extern const char* const kWorldVertex;    // lit surfaces; "#define SKINNED" for figures
extern const char* const kWorldFragment;
extern const char* const kDepthVertex;    // the torch's shadow map; "#define SKINNED" for figures
extern const char* const kDepthFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kScreenVertex;   // a full-screen triangle for the post passes
extern const char* const kBrightFragment; // the half-size bright part that blooms
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
constexpr int kMaxLights = 8;
constexpr int kMaxJoints = 64;
}  // namespace shaders
