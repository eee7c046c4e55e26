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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor;
    vUv = aUv;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;
uniform float uVertexColors;
uniform float uUnlit;
uniform float uReceiveShadows;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, end, on
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 fragColor;

// 4x4 taps of the hardware 2x2 comparison: a soft edge about five texels wide.
float sunVisibility(vec3 n) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
    float bias = 0.0008 + 0.0025 * slope;
    float sum = 0.0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            vec2 offset = (vec2(float(x), float(y)) - 1.5) * uShadowTexel;
            sum += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
        }
    return sum / 16.0;
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv) * mix(vec4(1.0), vColor, uVertexColors);
    vec3 rgb = base.rgb;
    if (uUnlit < 0.5) {
        vec3 n = normalize(vNormal);
        float facing = max(dot(n, -uLightDirection), 0.0);
        float visible = uShadowOn * uReceiveShadows > 0.5 ? sunVisibility(n) : 1.0;
        float sun = facing * (1.0 - uShadowStrength * (1.0 - visible));
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        rgb = base.rgb * (ambient + uLightColor * sun);
    }
    float distanceToEye = length(vWorld - uCameraPosition);
    float fog = uFog.z * clamp((distanceToEye - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, fog), base.a);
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

// One triangle covering the screen; the view ray picks the gradient and the sun's glow.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = p * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - uCameraPosition);
    vec3 rgb = mix(uHorizon, dir.y >= 0.0 ? uTop : uBottom, 1.0 - exp(-abs(dir.y) * 7.0));
    float toSun = max(dot(dir, -uLightDirection), 0.0);
    rgb += uLightColor * (pow(toSun, 400.0) * 0.8 + pow(toSun, 12.0) * 0.18);
    fragColor = vec4(rgb, 1.0);
}
)";

} // namespace engine::glsl
