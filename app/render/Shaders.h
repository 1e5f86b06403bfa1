#pragma once

// The renderer's shaders, in GLSL ES 3.00 style without the version line (see
// ShaderProgram). Colours leave every fragment shader with premultiplied alpha;
// textures are uploaded premultiplied.
#include <string_view>

namespace App::Shaders {

// Meshes lit by the directional light, an ambient that blends sky and ground
// by facing, and the light's shadow map. The fragment shader is built in
// variants by SHADOWS (0 none, 1 hard, 2 soft) and FLASHES (0 none, 1 the
// flashes' light, 2 their light and their paths on still water), and once
// more with UNLIT 1 for what shows its own colour: a driver that runs both
// sides of every branch (software GL) would otherwise pay for the shadow
// filter, the flash lights and the lighting on every pixel, used or not.
inline constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec4 u_uvTransform;
out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_color = a_color;
    gl_Position = u_viewProjection * world;
}
)";

inline constexpr std::string_view kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
// 0 or 1: chooses by blending, not by branching.
uniform float u_transparent;
uniform float u_smoothness;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPosition;
uniform float u_shadowStrength;
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_lightViewProjection;
uniform vec2 u_shadowTexel;
uniform float u_normalBias;
// The break flashes lighting the scene now: position, and colour times intensity.
uniform int u_flashCount;
uniform vec3 u_flashPosition[6];
uniform vec3 u_flashColor[6];
uniform float u_flashReach;
// Still water at u_mirrorHeight (far below everything when there is none): each flash lays a
// glittering path on it.
uniform float u_mirrorHeight;
uniform float u_mirrorStrength;
uniform float u_time;
out vec4 o_color;

// The broken-up image of each flash on choppy water: a column under it, across
// the water towards the eye, flickering with the swells.
#if FLASHES == 2
vec3 FlashPaths(vec3 n) {
    if (abs(v_worldPosition.y - u_mirrorHeight) > 0.6 || n.y < 0.8) return vec3(0.0);
    vec3 p = v_worldPosition;
    vec2 toHere = normalize(p.xz - u_cameraPosition.xz);
    float swell = sin(p.z * 2.3 + u_time * 2.2 + sin(p.x * 1.3 - u_time * 0.7) * 2.5);
    float sparkle = pow(0.5 + 0.5 * swell, 4.0);
    vec3 paths = vec3(0.0);
    for (int i = 0; i < u_flashCount; ++i) {
        vec2 toFlash = u_flashPosition[i].xz - u_cameraPosition.xz;
        float across = toHere.x * toFlash.y - toHere.y * toFlash.x;  // metres beside the flash's bearing, at its distance
        float ahead = dot(toHere, toFlash);
        if (ahead <= 0.0) continue;
        float width = 2.5 + 0.04 * ahead;
        paths += u_flashColor[i] * exp(-across * across / (width * width));
    }
    return paths * sparkle * u_mirrorStrength * 2.0;
}
#endif

float LightReaching(vec3 position, vec3 normal) {
#if SHADOWS == 0
    return 1.0;
#else
    vec4 p = u_lightViewProjection * vec4(position + normal * u_normalBias, 1.0);
    vec3 c = p.xyz / p.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
#if SHADOWS == 1
    float lit = texture(u_shadowMap, c);
#else
    // 9 taps two texels apart, each a hardware-filtered 2 x 2 comparison:
    // together a smooth 6 x 6 texel footprint, as wide as 16 closer taps.
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(u_shadowMap, vec3(c.xy + vec2(x, y) * 2.0 * u_shadowTexel, c.z));
    lit *= 1.0 / 9.0;
#endif
    return mix(1.0, lit, u_shadowStrength);
#endif
}

void main() {
    vec4 tex = texture(u_mainTex, v_uv);
    vec4 tint = vec4(u_color.rgb * u_color.a, u_color.a) * vec4(v_color.rgb * v_color.a, v_color.a);
    // Opaque surfaces wear the texture like a decal: where it is clear the plain colour shows.
    vec4 base = mix(vec4(tint.rgb * (tex.rgb + (1.0 - tex.a)), 1.0), tint * tex, u_transparent);
#if UNLIT
    o_color = base;
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -u_lightDirection;
    float diffuse = max(dot(n, l), 0.0);
    float lit = diffuse > 0.0 ? LightReaching(v_worldPosition, n) : 1.0;
    vec3 toEye = normalize(u_cameraPosition - v_worldPosition);
    vec3 halfway = normalize(l + toEye);
    float shininess = exp2(2.0 + 8.0 * u_smoothness);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), shininess) * u_smoothness * 0.6 : 0.0;
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 color = base.rgb * (ambient + u_lightColor * diffuse * lit) + u_lightColor * specular * lit * base.a;
#if FLASHES
    // Each flash falls off with the square of its distance, softened inside its reach so
    // that what stands right under a break is not burnt white; it casts no shadow.
    for (int i = 0; i < u_flashCount; ++i) {
        vec3 toFlash = u_flashPosition[i] - v_worldPosition;
        float d2 = dot(toFlash, toFlash);
        vec3 f = normalize(toFlash);
        vec3 arriving = u_flashColor[i] / (1.0 + d2 / (u_flashReach * u_flashReach));
        // A little wrap, so that the sides of trees and boats facing away still catch some.
        float facing = max(dot(n, f) * 0.8 + 0.2, 0.0);
        float glint = pow(max(dot(n, normalize(f + toEye)), 0.0), shininess) * u_smoothness;
        color += base.rgb * arriving * facing + arriving * glint * base.a;
    }
#if FLASHES == 2
    color += FlashPaths(n) * base.a;
#endif
#endif
    o_color = vec4(color, base.a);
#endif
}
)";

// Depth only, from the light.
inline constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_lightViewProjection;
void main() {
    gl_Position = u_lightViewProjection * u_model * vec4(a_position, 1.0);
}
)";

inline constexpr std::string_view kShadowFragment = R"(
precision mediump float;
void main() {}
)";

// The sky: one triangle over the screen, coloured by the height of the view ray.
// The ray is made at the corners: through a perspective (or parallel) view it
// varies linearly over the screen, so the pixels only normalise it.
inline constexpr std::string_view kSkyVertex = R"(
uniform mat4 u_inverseViewProjection;
out vec3 v_ray;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 nearPoint = u_inverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = u_inverseViewProjection * vec4(p, 1.0, 1.0);
    v_ray = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr std::string_view kSkyFragment = R"(
precision highp float;
in vec3 v_ray;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
    vec3 direction = normalize(v_ray);
    // Dusk glows low on the horizon; a little above it the night takes over.
    float t = smoothstep(-0.3, 0.5, direction.y);
    vec3 color = mix(u_horizon, u_zenith, sqrt(t));
    // A little noise keeps a slow gradient from banding in 8 bits.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    o_color = vec4(color + (noise - 0.5) / 255.0, 1.0);
}
)";

// UI quads in screen pixels, colour already premultiplied.
inline constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr std::string_view kUiFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Particles and trails, in world space, blended premultiplied so that light
// (alpha 0) adds and smoke (alpha 1) covers. Sprites glow: a soft star, a
// wide faint halo around it, and a white-hot centre; every term reaches zero
// at the quad's edge, so no square ever shows. Ribbons fade across their width.
// Built in three variants: the sparks (MIRROR 0, GLOW 0), their image in still
// water (MIRROR 1) and the bright part of them for the glow (GLOW 1).
inline constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_shape;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform int u_flashCount;
uniform vec3 u_flashPosition[6];
uniform vec3 u_flashColor[6];
uniform float u_flashReach;
// Mirrored in the water plane at u_mirrorHeight.
uniform float u_mirrorHeight;
uniform vec3 u_eye;
out vec4 v_shape;
out vec4 v_color;
out vec2 v_water;
void main() {
    v_shape = a_shape;
    v_color = a_color;
    // Smoke (what covers) takes the light of the flashes near it, as much as it covers.
    vec3 light = vec3(0.0);
    for (int i = 0; i < u_flashCount; ++i) {
        vec3 toFlash = u_flashPosition[i] - a_position;
        light += u_flashColor[i] / (1.0 + dot(toFlash, toFlash) / (u_flashReach * u_flashReach));
    }
    v_color.rgb += light * (0.6 * a_color.a);
    vec3 p = a_position;
#if MIRROR
    {
        vec3 image = vec3(p.x, 2.0 * u_mirrorHeight - p.y, p.z);
        // Drawn where the eye's ray to the image meets the water (the same place on screen),
        // a hand above the swells, so the water's own depth lets it through and what stands
        // in front of the water hides it.
        float surface = u_mirrorHeight + 0.3;
        float t = clamp((u_eye.y - surface) / max(u_eye.y - image.y, 0.001), 0.0, 1.0);
        p = u_eye + (image - u_eye) * t;
        v_water = p.xz;
    }
#else
    v_water = vec2(0.0);
#endif
    gl_Position = u_viewProjection * vec4(p, 1.0);
}
)";

inline constexpr std::string_view kParticleFragment = R"(
precision highp float;
in vec4 v_shape;
in vec4 v_color;
in vec2 v_water;
uniform float u_mirrorStrength;
uniform float u_time;
// Only what is brighter than this goes into the glow.
uniform float u_bloomThreshold;
out vec4 o_color;
void main() {
    float r2 = dot(v_shape.xy, v_shape.xy);
    if (r2 >= 1.0) discard;
    float edge = (1.0 - r2) * (1.0 - r2);
    // Across a ribbon (z 0) brightest along its middle; a sprite by its distance in the star's own radii.
    float s = r2 * v_shape.z * v_shape.z;
    float light = v_shape.z <= 0.0 ? edge : (exp(-2.2 * s) + 0.35 * exp(-0.45 * s)) * edge;
#if GLOW
    // The glow takes the spark's colour, not its white-hot core, so it tints what is around;
    // it adds without covering.
    vec3 glow = v_color.rgb * light;
    float bright = max(max(glow.r, glow.g), glow.b);
    o_color = vec4(glow * smoothstep(u_bloomThreshold, 1.0, bright), 0.0);
#else
    float edge2 = edge * edge;
    float hot = v_shape.z <= 0.0 ? edge2 * edge2 : exp(-7.0 * s);
    float peak = max(max(v_color.r, v_color.g), v_color.b);
    vec3 rgb = v_color.rgb * light + vec3(v_shape.w * hot * peak);
    float cover = v_color.a * light;
#if MIRROR
    // Swells break the reflection into bands that drift towards the eye.
    float band = sin(v_water.y * 5.0 - u_time * 2.5 + sin(v_water.x * 0.6 + u_time) * 2.0);
    float ripple = 0.35 + 0.65 * smoothstep(-0.3, 0.9, band);
    rgb *= u_mirrorStrength * ripple;
    cover *= u_mirrorStrength;
#endif
    o_color = vec4(rgb, cover);
#endif
}
)";

// The 3D view drawn at a lower resolution, stretched over the framebuffer.
inline constexpr std::string_view kComposeVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr std::string_view kComposeFragment = R"(
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = vec4(texture(u_texture, v_uv).rgb, 1.0);
}
)";

// The bright sparks, drawn small, blurred by their coarser mipmaps (each level
// twice as wide, weighted less the wider it is) and added over the 3D view.
inline constexpr std::string_view kGlowFragment = R"(
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform float u_strength;
uniform vec2 u_texel;
out vec4 o_color;
void main() {
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    // LEVELS is a constant of the build, so the loop unrolls.
    for (int i = 1; i <= LEVELS; ++i) {
        // Nudged by half a texel of the level, so its blocks do not line up with the next one's.
        float lod = float(i);
        float w = 1.0 / lod;
        sum += textureLod(u_texture, v_uv + u_texel * exp2(lod) * 0.25, lod).rgb * w;
        weight += w;
    }
    o_color = vec4(sum / max(weight, 1.0) * u_strength, 0.0);
}
)";

}  // namespace App::Shaders
