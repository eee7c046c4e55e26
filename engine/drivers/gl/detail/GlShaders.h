// Shader sources in the common subset of GLSL 330 core and GLSL ES 300: one body, and a header per
// context kind, so the same text runs on desktop GL and on a phone's GLES 3.0.
#pragma once

namespace engine::glsl {

inline constexpr const char* kHeaderCore = "#version 330 core\n";
inline constexpr const char* kHeaderEs = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";

// Vertex attributes: 0 position, 1 normal, 2 colour, 3 uv, 4..7 the instance's model matrix.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uFog; // start, end, on
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
out float vFog;
out float vEyeDistance;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // The cofactor matrix is the inverse transpose up to scale (and sign), at a fraction of the cost.
    vec3 c0 = aModel[0].xyz, c1 = aModel[1].xyz, c2 = aModel[2].xyz;
    mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    vNormal = cofactor * aNormal * sign(dot(c0, cross(c1, c2)));
    vColor = aColor;
    vUv = aUv;
    vShadow = uShadowMatrix * world;
    // Linear fog varies slowly across a low-poly face: per vertex is enough.
    float distanceToEye = length(world.xyz - uCameraPosition);
    vEyeDistance = distanceToEye;
    vFog = uFog.z * clamp((distanceToEye - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
in float vFog;
in float vEyeDistance;
uniform vec4 uColor;
uniform float uVertexColors;
uniform float uUnlit;
uniform float uReceiveShadows;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform float uShadowSoftRange;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;

// Four taps of the hardware 2x2 comparison, a texel apart: a soft edge about three texels wide,
// spreading to two and a half texels apart up close, where a texel covers the most pixels.
float sunVisibility(vec3 n) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
    float depth = p.z - (0.0008 + 0.0025 * slope);
    vec2 d = uShadowTexel * (1.0 + 1.5 * clamp(1.0 - vEyeDistance / max(uShadowSoftRange, 0.001), 0.0, 1.0));
    return 0.25 * (texture(uShadowMap, vec3(p.x - d.x, p.y - d.y, depth)) +
                   texture(uShadowMap, vec3(p.x + d.x, p.y - d.y, depth)) +
                   texture(uShadowMap, vec3(p.x - d.x, p.y + d.y, depth)) +
                   texture(uShadowMap, vec3(p.x + d.x, p.y + d.y, depth)));
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv) * mix(vec4(1.0), vColor, uVertexColors);
    vec3 rgb = base.rgb;
    if (uUnlit < 0.5) {
        vec3 n = normalize(vNormal);
        float facing = max(dot(n, -uLightDirection), 0.0);
        // Faces turned from the sun get none of it: no need to ask the shadow map.
        float visible = facing > 0.0 && uShadowOn * uReceiveShadows > 0.5 ? sunVisibility(n) : 1.0;
        float sun = facing * (1.0 - uShadowStrength * (1.0 - visible));
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        rgb = base.rgb * (ambient + uLightColor * sun);
    }
    fragColor = vec4(mix(rgb, uFogColor, vFog), base.a);
}
)";

// Widgets: tinted, textured, optionally vertex-coloured; no light, shadow or fog.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform float uVertexColors;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = uColor * texture(uTexture, vUv) * mix(vec4(1.0), vColor, uVertexColors);
}
)";

inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
void main() {
}
)";

// One triangle covering the screen at the far plane, drawn after the opaque scene so covered pixels
// fail the depth test before shading. The view ray is linear across the screen before normalising,
// so it is interpolated rather than rebuilt per pixel.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = p * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vRay = (farPoint.xyz - uCameraPosition * farPoint.w) * sign(farPoint.w);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    vec3 rgb = mix(uHorizon, dir.y >= 0.0 ? uTop : uBottom, 1.0 - exp(-abs(dir.y) * 7.0));
    float toSun = max(dot(dir, -uLightDirection), 0.0);
    rgb += uLightColor * (pow(toSun, 400.0) * 0.8 + pow(toSun, 12.0) * 0.18);
    fragColor = vec4(rgb, 1.0);
}
)";

// The sky where the sun and its glow are out of view: the gradient worked out at the corners of a
// grid of quads over the screen and interpolated, so a pixel costs no more than its colour. Half the
// rows lie below the horizon and half above, meeting on it, where the gradient bends.
inline constexpr int kSkyGridColumns = 8;
inline constexpr int kSkyGridRowsPerSide = 16;
inline constexpr int kSkyGridVertices = kSkyGridColumns * kSkyGridRowsPerSide * 2 * 6;
inline constexpr const char* kSkyGridVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform float uHorizonY; // the horizon's height on the screen, -1 (bottom) to 1 (top)
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uColumns;
uniform int uRowsPerSide;
out vec3 vColor;
const ivec2 kCorner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
void main() {
    int quad = gl_VertexID / 6;
    ivec2 grid = ivec2(quad % uColumns, quad / uColumns) + kCorner[gl_VertexID % 6];
    float x = float(grid.x) / float(uColumns) * 2.0 - 1.0;
    float y = grid.y <= uRowsPerSide ? mix(-1.0, uHorizonY, float(grid.y) / float(uRowsPerSide))
                                     : mix(uHorizonY, 1.0, float(grid.y - uRowsPerSide) / float(uRowsPerSide));
    vec4 farPoint = uInverseViewProjection * vec4(x, y, 1.0, 1.0);
    vec3 dir = normalize((farPoint.xyz - uCameraPosition * farPoint.w) * sign(farPoint.w));
    vColor = mix(uHorizon, dir.y >= 0.0 ? uTop : uBottom, 1.0 - exp(-abs(dir.y) * 7.0));
    gl_Position = vec4(x, y, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyGridFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

} // namespace engine::glsl
