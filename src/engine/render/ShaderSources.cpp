/*
 * Holds the GLSL text for the world, depth, particle, screen and interface draws. The world and
 * depth vertex shaders share one skinning function, so a posed figure and its depth image agree.
 * The world shader writes linear light with no upper limit; the bright and blur shaders draw a
 * glow from such an image, and the composite brings both into screen range. Attribute locations
 * and uniform names are a contract with the C++ code that sets them. The strings carry no #version
 * line, so one must go in front before compiling.
 */
#include "engine/render/ShaderSources.h"

namespace shaders {
// Joints arrive as three rows of their 3x4 matrix each, which keeps 64 of them inside the vertex
// uniforms GLES 3.0 guarantees. The weighted rows are summed first: one blended 3x4 matrix a vertex.
#define ESCAPE_SKIN_GLSL                                                                  \
    "#ifdef SKINNED\n"                                                                    \
    "uniform vec4 uJoints[192];\n"                                                        \
    "void SkinRows(out vec4 r0, out vec4 r1, out vec4 r2) {\n"                            \
    "    ivec4 j = ivec4(aJoints) * 3;\n"                                                 \
    "    r0 = uJoints[j.x] * aWeights.x + uJoints[j.y] * aWeights.y + uJoints[j.z] * aWeights.z + uJoints[j.w] * aWeights.w;\n" \
    "    r1 = uJoints[j.x + 1] * aWeights.x + uJoints[j.y + 1] * aWeights.y + uJoints[j.z + 1] * aWeights.z + uJoints[j.w + 1] * aWeights.w;\n" \
    "    r2 = uJoints[j.x + 2] * aWeights.x + uJoints[j.y + 2] * aWeights.y + uJoints[j.z + 2] * aWeights.z + uJoints[j.w + 2] * aWeights.w;\n" \
    "}\n"                                                                                 \
    "#endif\n"

// Skinning comes first, then the model matrix. Joint 5 owns uJoints[15] to [17]; the blend is not
// renormalised, so weights must sum to 1. The texture scale uses the unskinned normal and tangent
// to find how far the surface stretches along each texture axis: on a face whose tangent is x and
// bitangent y, a scale of (4, 3, 1) turns the UV (1, 1) into (4, 3) before tiling. Normals have
// their own matrix, because uneven scale would tilt them off the surface, and the handedness sign
// keeps normal maps from inverting on mirrored objects.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec2 aUv;
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec3 uObjectScale;  // built-in shapes: the object's scale, so one repeat is one metre; models: 0
uniform vec2 uTiling;
uniform float uHandedness;  // -1 when the model matrix mirrors
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
)" ESCAPE_SKIN_GLSL R"(
void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    vec3 tangent = aTangent.xyz;
#ifdef SKINNED
    vec4 r0, r1, r2;
    SkinRows(r0, r1, r2);
    position = vec4(dot(r0, position), dot(r1, position), dot(r2, position), 1.0);
    normal = vec3(dot(r0.xyz, normal), dot(r1.xyz, normal), dot(r2.xyz, normal));
    tangent = vec3(dot(r0.xyz, tangent), dot(r1.xyz, tangent), dot(r2.xyz, tangent));
#endif
    vec4 world = uModel * position;
    vWorld = world.xyz;
    vNormal = uNormal * normal;
    vTangent = vec4(mat3(uModel) * tangent, aTangent.w * uHandedness);
    // Built-in shapes repeat per metre of the scaled surface; models (scale 0 here) keep their UVs.
    vec2 metres = vec2(1.0);
    if (uObjectScale.x > 0.0) {
        vec3 bitangent = cross(aNormal, aTangent.xyz);
        metres = vec2(length(uObjectScale * aTangent.xyz), length(uObjectScale * bitangent));
    }
    vUv = aUv * metres * uTiling;
    gl_Position = uViewProj * world;
})";

// Adds ambient, up to eight lights and the torch, then emission and fog. uLightCount must not
// exceed 8, the size of the arrays. A light's strength reaches exactly zero at its range: at half
// the range r2 is 0.25, giving 0.75 * 0.75 / 3, about 0.19. Points behind the torch or outside its
// shadow map count as lit, and the small depth offset keeps surfaces from shadowing themselves.
// The tangent is made perpendicular to the interpolated normal again, and back faces flip the
// normal. Fog starting at 10 and ending at 30 is half strength at 20.
const char* const kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
uniform sampler2D uBase;
uniform sampler2D uNormalMap;
uniform sampler2DShadow uShadow;
uniform vec4 uTint;
uniform vec2 uMaps;  // a base picture is bound (1), a normal map is bound (1)
uniform vec3 uEmission;
uniform float uRoughness;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz, 1 / range
uniform vec4 uLightColor[8];  // rgb already scaled by intensity and flicker
uniform vec4 uLightSpot[8];   // direction, cosine of the cone's edge (-2 for a point light)
uniform vec4 uTorchPos;       // xyz, 1 / range (0: off)
uniform vec4 uTorchDir;       // direction, cosine of the outer edge
uniform vec4 uTorchColor;     // rgb, cosine of the inner edge
uniform mat4 uTorchShadow;
uniform float uShadowOn;
out vec4 outColor;

// Bright near the source, a quarter of the reach out at half strength, and nothing at the reach.
float Falloff(float d, float invRange) {
    float r = d * invRange;
    float x = clamp(1.0 - r * r, 0.0, 1.0);
    return x * x / (1.0 + 8.0 * r * r);
}

vec3 Shade(vec3 n, vec3 v, vec3 toLight, vec3 color, float shininess, float gloss) {
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 h = normalize(toLight + v);
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * gloss : 0.0;
    return color * (diffuse + specular);
}

float TorchShadow() {
    if (uShadowOn < 0.5) return 1.0;
    vec4 p = uTorchShadow * vec4(vWorld, 1.0);
    if (p.w <= 0.0) return 1.0;
    vec3 q = p.xyz / p.w * 0.5 + 0.5;
    if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
    return texture(uShadow, vec3(q.xy, q.z - 0.0015));
}

void main() {
    // Surfaces without a picture or a normal map skip those reads (uniform for the whole draw).
    vec4 base = uMaps.x > 0.5 ? texture(uBase, vUv) * uTint : uTint;
    vec3 n = normalize(vNormal);
    if (uMaps.y > 0.5) {
        vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
        vec3 b = cross(n, t) * vTangent.w;
        vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
        n = normalize(t * m.x + b * m.y + n * m.z);
    }
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 0.0001);
    float shininess = mix(96.0, 6.0, uRoughness);
    float gloss = (1.0 - uRoughness) * 0.6;
    vec3 light = uAmbient;
    // Lamps and candles light diffusely; only the torch, close to the eye, has a highlight worth
    // its cost on software GL.
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float len2 = dot(d, d);
        float inv = inversesqrt(max(len2, 0.000001));
        vec3 l = d * inv;
        float r2 = len2 * uLightPos[i].w * uLightPos[i].w;
        float window = clamp(1.0 - r2, 0.0, 1.0);
        float strength = max(dot(n, l), 0.0) * window * window / (1.0 + 8.0 * r2);
        if (uLightSpot[i].w > -1.5)
            strength *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.3), dot(-l, uLightSpot[i].xyz));
        light += uLightColor[i].rgb * strength;
    }
    if (uTorchPos.w > 0.0) {
        vec3 d = uTorchPos.xyz - vWorld;
        float len = length(d);
        vec3 l = d / max(len, 0.0001);
        float along = dot(-l, uTorchDir.xyz);
        // The beam, and a faint spill round it so the room beside it stays readable.
        float cone = smoothstep(uTorchDir.w, uTorchColor.w, along) + 0.08 * smoothstep(0.6, uTorchDir.w, along);
        if (cone > 0.0)
            light += Shade(n, v, l, uTorchColor.rgb, shininess, gloss) * Falloff(len, uTorchPos.w) * cone * TorchShadow();
    }
    vec3 color = base.rgb * light + uEmission;
    float fog = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
    outColor = vec4(mix(color, uFogColor, fog), base.a);
})";

// Repeats the world shader's position path, skinning included, so depth matches the visible shape.
// The locations match too, letting the same vertex layout serve both, and normals, tangents and
// UVs are left out because depth needs none.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uViewProj;
uniform mat4 uModel;
)" ESCAPE_SKIN_GLSL R"(
void main() {
    vec4 position = vec4(aPosition, 1.0);
#ifdef SKINNED
    vec4 r0, r1, r2;
    SkinRows(r0, r1, r2);
    position = vec4(dot(r0, position), dot(r1, position), dot(r2, position), 1.0);
#endif
    gl_Position = uViewProj * (uModel * position);
})";

// The rasteriser supplies the depth by itself; the constant colour only fills the output.
const char* const kDepthFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); })";

// Each particle is one instance of a camera-facing quad: centre and size, colour and alpha, and
// whether only the torch lights it (dust) or it glows by itself (flames, sparks, smoke).
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // xyz, size
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aKind;    // lit by the torch (1) or not; softness
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
uniform vec4 uTorchPos;
uniform vec4 uTorchDir;
uniform vec4 uTorchColor;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec2 vCorner;
out vec4 vColor;
out float vSoft;
void main() {
    vec3 world = aCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentre.w;
    vec4 color = aColor;
    if (aKind.x > 0.5) {
        vec3 d = aCentre.xyz - uTorchPos.xyz;
        float len = length(d);
        float cone = smoothstep(uTorchDir.w, uTorchColor.w, dot(d / max(len, 0.0001), uTorchDir.xyz));
        float reach = clamp(1.0 - len * uTorchPos.w, 0.0, 1.0);
        color.rgb *= uTorchColor.rgb * cone * reach * (uTorchPos.w > 0.0 ? 1.0 : 0.0);
    }
    float fog = clamp((length(aCentre.xyz - uEye) - uFog.x) * uFog.y, 0.0, 1.0);
    color.a *= 1.0 - fog;
    vCorner = aCorner;
    vColor = color;
    vSoft = aKind.y;
    gl_Position = uViewProj * vec4(world, 1.0);
})";

// Corners lie half a unit from the centre, so r is 1 at the middle of each edge and about 1.41 at
// the quad's corners, which are cut away to leave a disc. Softness is the share of the radius that
// fades: at 0.4 the disc is solid out to 0.6 and half faded at 0.8, while at 1 it fades from the
// centre. Colour is not multiplied by alpha here, so the blend function has to do it.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vSoft;
out vec4 outColor;
void main() {
    float r = length(vCorner) * 2.0;
    float a = 1.0 - smoothstep(1.0 - vSoft, 1.0, r);
    if (a <= 0.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * a);
})";

// Vertices 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), which land at (-1, -1), (3, -1) and (-1,
// 3). That one triangle covers the whole screen with UVs from 0 to 1 on the visible part, without
// a vertex buffer or a diagonal seam.
const char* const kScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// Keeps only what exceeds 1 in the strongest channel, scaling all three alike so the hue stays. A
// brightness of 3 is multiplied by 2/3 and leaves 2; 1 or less leaves black; the excess stops at
// 4, so 9 leaves 4. The floor on the divisor avoids dividing by zero on black pixels.
const char* const kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 outColor;
void main() {
    vec3 c = texture(uScene, vUv + vec2(-uTexel.x, -uTexel.y)).rgb + texture(uScene, vUv + vec2(uTexel.x, -uTexel.y)).rgb +
             texture(uScene, vUv + vec2(-uTexel.x, uTexel.y)).rgb + texture(uScene, vUv + vec2(uTexel.x, uTexel.y)).rgb;
    c *= 0.25;
    float bright = max(max(c.r, c.g), c.b);
    outColor = vec4(c * clamp(bright - 1.0, 0.0, 4.0) / max(bright, 0.0001), 1.0);
})";

// Blurs along one axis, chosen by uStep, so a full blur takes two draws. The offsets fall between
// texels, where linear filtering mixes two neighbours in one read: five reads cover nine texels,
// and nearest filtering would break that. The weights, 0.2270 + 2 * 0.3162 + 2 * 0.0703, sum to 1,
// so brightness is kept.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;
out vec4 outColor;
void main() {
    vec3 c = texture(uImage, vUv).rgb * 0.2270;
    c += (texture(uImage, vUv + uStep * 1.3846).rgb + texture(uImage, vUv - uStep * 1.3846).rgb) * 0.3162;
    c += (texture(uImage, vUv + uStep * 3.2308).rgb + texture(uImage, vUv - uStep * 3.2308).rgb) * 0.0703;
    outColor = vec4(c, 1.0);
})";

// The order matters: glow and exposure work on linear light, tone mapping then squeezes it into 0
// to 1, and the square root encodes it for the screen. The vignette comes before that root, so a
// corner keeps 0.55 of its light but about 0.74 of its encoded value. Grain is added after it, at
// most 0.015 either way, so it is equally strong in dark and light areas. A new uGrainSeed shifts
// the pattern.
const char* const kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uExposure;
uniform float uGrainSeed;
uniform float uBloomOn;
out vec4 outColor;
vec3 ToneMap(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
// Interleaved gradient noise: a fine grain from the pixel's place and the frame, without sin().
float Grain(vec2 p) {
    return fract(52.9829189 * fract(dot(p + uGrainSeed * 5.588238, vec2(0.06711056, 0.00583715))));
}
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uBloomOn > 0.5) c += texture(uBloom, vUv).rgb * 0.8;
    c = ToneMap(c * uExposure);
    vec2 centred = vUv - 0.5;
    c *= 1.0 - dot(centred, centred) * 0.9;
    c = sqrt(c);  // to the screen's gamma (close to 2.2, and far cheaper than pow on the CPU)
    c += (Grain(gl_FragCoord.xy) - 0.5) * 0.03;
    outColor = vec4(c, 1.0);
})";

// uRect is a start point and a size in clip space, not pixels: with corners from 0 to 1, (-1, -1,
// 2, 2) fills the screen. A negative height turns the picture upside down, as the UVs stay tied to
// the corners.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
out vec2 vUv;
void main() {
    vUv = aCorner;
    gl_Position = vec4(uRect.xy + aCorner * uRect.zw, 0.0, 1.0);
})";

// White leaves a texture unchanged, and the alpha of uColor fades it. There is no tone mapping or
// gamma step here, so colours must arrive already encoded for the target.
const char* const kUiFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = uTextured != 0 ? texture(uTexture, vUv) * uColor : uColor;
})";
#undef ESCAPE_SKIN_GLSL
}  // namespace shaders
