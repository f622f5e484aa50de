#include "engine/render/GLShaders.h"

namespace furrow::glsl {

std::string withHeader(GraphicsApi api, Stage stage, const char* body, const std::string& defines) {
  std::string out;
  if (api == GraphicsApi::GLES30) {
    out = "#version 300 es\n";
    out += stage == Stage::Fragment ? "precision highp float;\nprecision mediump sampler2D;\n"
                                    : "precision highp float;\n";
  } else {
    out = "#version 330 core\n";
  }
  out += defines;
  out += body;
  return out;
}

// The mesh vertex shader's fog: how far into the fog a corner is, which the
// pixels between corners interpolate. Compiled in only for FOG.
#define FURROW_FOG_VERTEX_GLSL                                               \
  "#ifdef FOG\n"                                                            \
  "uniform vec4 uFog;        // mode (1 linear, 2 exp), start, end, density\n" \
  "out float vFog;\n"                                                       \
  "float fogAmount(float dist) {\n"                                         \
  "  return uFog.x > 1.5 ? 1.0 - exp(-uFog.w * max(dist - uFog.y, 0.0))\n"   \
  "                      : clamp((dist - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);\n" \
  "}\n"                                                                     \
  "#endif\n"

// Shared by the sprite fragment shaders, compiled in only for FOG.
#define FURROW_FOG_GLSL                                                      \
  "#ifdef FOG\n"                                                            \
  "uniform vec4 uFog;        // mode (1 linear, 2 exp), start, end, density\n" \
  "uniform vec3 uFogColour;\n"                                               \
  "vec3 applyFog(vec3 colour, float dist) {\n"                               \
  "  float f = uFog.x > 1.5 ? 1.0 - exp(-uFog.w * max(dist - uFog.y, 0.0))\n" \
  "                         : clamp((dist - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);\n" \
  "  return mix(colour, uFogColour, f);\n"                                   \
  "}\n"                                                                     \
  "#endif\n"

// The farm's light is worked out per vertex: its models are flat-shaded
// (every corner of a face has the face's normal), where that is exactly the
// per-pixel result, and the wrapped, highlight-free light changes too gently
// across a face of a round part for the difference to show. A pixel then only
// reads its colour (and its texture, and its fog): on a software renderer,
// where shading pixels is most of a frame, that is the cheapest there is.
// Light and the unlit mix scale the colour, so the texture multiplies after.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
// One set per drawn copy: meshes that look alike draw in one instanced call.
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColour;
layout(location = 12) in vec4 iUvTransform;  // scale xy, offset zw
layout(location = 13) in float iUnlit;
uniform mat4 uViewProj;
uniform vec3 uToLight;      // unit vector towards the sun
uniform vec3 uLightColour;  // colour x intensity
uniform vec3 uAmbientSky;   // x ambient intensity
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
out vec4 vColour;  // lit
#ifdef TEXTURED
out vec2 vUv;
#endif
)" FURROW_FOG_VERTEX_GLSL R"(
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  float wrapped = max((dot(n, uToLight) + 0.5) / 1.5, 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 light = mix(ambient + uLightColour * wrapped, vec3(1.0), iUnlit);
  vec4 base = aColour * iColour;
  vColour = vec4(base.rgb * light, base.a);
#ifdef TEXTURED
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
#endif
#ifdef FOG
  vFog = fogAmount(distance(world.xyz, uCameraPos));
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec4 vColour;
out vec4 fragColour;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColour;
#endif
void main() {
#ifdef TEXTURED
  vec4 colour = vColour * texture(uTexture, vUv);
#else
  vec4 colour = vColour;
#endif
#ifdef FOG
  colour.rgb = mix(colour.rgb, uFogColour, vFog);
#endif
  fragColour = colour;
}
)";

// The sky is a grid over the viewport at the far plane whose corners work
// out the colour (the gradient and the sun's glow, both gentle): a pixel
// only reads it, and only pixels near the sun work out the disc's edge.
// The far plane's world point is affine in the screen position, so the view
// direction is worked out at the corners and interpolated.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uSun;  // direction towards the sun xyz, angular radius w (0 for no disc)
uniform vec3 uSunColour;
uniform float uSharpness;
out vec3 vColour;
out vec3 vDirection;
out float vSunCos;  // of the angle to the sun, to find the pixels near it
const int kColumns = 16;  // keep in step with kSkyCells in the renderer
const int kRows = 12;
const ivec2 kCorner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
void main() {
  int cell = gl_VertexID / 6;
  ivec2 at = ivec2(cell % kColumns, cell / kColumns) + kCorner[gl_VertexID % 6];
  vec2 p = vec2(at) / vec2(float(kColumns), float(kRows)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPos;
  vec3 dir = normalize(vDirection);
  vec3 colour;
  if (dir.y >= 0.0) colour = mix(uHorizon, uZenith, pow(dir.y, uSharpness));
  else colour = mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
  vSunCos = dot(dir, uSun.xyz);
  if (uSun.w > 0.0) {
    // The chord to the sun stands in for the angle: equal to well under a
    // per cent where the glow shows.
    float angle = sqrt(max(2.0 - 2.0 * vSunCos, 0.0));
    float glow = exp(-angle / max(uSun.w * 4.0, 0.0001)) * 0.35;
    colour = mix(colour, uSunColour, clamp(glow, 0.0, 1.0));
  }
  vColour = colour;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vColour;
in vec3 vDirection;
in float vSunCos;
out vec4 fragColour;
uniform vec4 uSun;
uniform vec3 uSunColour;
uniform float uSunNear;  // cosine of an angle past the disc and a grid cell
void main() {
  vec3 colour = vColour;
  if (uSun.w > 0.0 && vSunCos > uSunNear) {
    vec3 dir = normalize(vDirection);
    float angle = sqrt(max(2.0 - 2.0 * dot(dir, uSun.xyz), 0.0));
    float disc = 1.0 - smoothstep(uSun.w * 0.8, uSun.w, angle);
    colour = mix(colour, uSunColour, disc);
  }
  fragColour = vec4(colour, 1.0);
}
)";

const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColour;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColour = aColour;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Fog changes rgb but not alpha, so under alpha blending a clear texel stays clear instead of
// showing a fogged square.
const char* const kSpriteFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
)" FURROW_FOG_GLSL R"(
void main() {
  vec4 c = vColour * texture(uTexture, vUv);
#ifdef FOG
  c.rgb = applyFog(c.rgb, distance(vWorld, uCameraPos));
#endif
  fragColour = c;
}
)";

// Positions are pixels with y up: on an 800 x 600 uScreen, (400, 150) lands at (0, -0.5). A
// panel's quad must reach past its edge by the softness, or by half a pixel when hard, for the
// fade to finish. With half size 50 x 20 and radius 8, the point (50, 0) gives q = (8, -12),
// distance 0 and cover 0.5. Pair this with exactly one UI_ define: none leaves no main, two define
// it twice.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aColour2;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aExtra;
uniform vec2 uScreen;  // pixels of the UI pass
out vec2 vUv;
out vec4 vColour;
out vec4 vColour2;
out vec4 vShape;
out vec4 vExtra;
void main() {
  vUv = aUv;
  vColour = aColour;
  vColour2 = aColour2;
  vShape = aShape;
  vExtra = aExtra;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The four variants (vExtra.x still carries the kind, for the record):
//   UI_FLAT: colour
//   UI_PICTURE: uImage x colour
//   UI_PANEL rounded rectangle: vShape = half size, corner radius, outline
//     width; vExtra.yz = position from the centre, vExtra.w = soft edge (shadows)
//   UI_TEXT: uv in atlas pixels; vShape.x = field per pixel, vShape.y = the
//     outline's field threshold (0.5 for none), vShape.z = softness (shadows)
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec4 vColour2;
in vec4 vShape;
in vec4 vExtra;
out vec4 fragColour;
#ifdef UI_FLAT
void main() {
  fragColour = vColour;
}
#endif
#ifdef UI_PICTURE
uniform sampler2D uImage;
void main() {
  fragColour = texture(uImage, vUv) * vColour;
}
#endif
#ifdef UI_PANEL
void main() {
  vec2 halfSize = vShape.xy;
  float radius = vShape.z;
  float outline = vShape.w;
  float soft = vExtra.w;
  vec2 q = abs(vExtra.yz) - halfSize + vec2(radius);
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
  float cover = soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
  vec4 fill = vColour;
  if (outline > 0.0) fill = mix(fill, vColour2, clamp(d + outline + 0.5, 0.0, 1.0));
  fragColour = vec4(fill.rgb, fill.a * cover);
}
#endif
#ifdef UI_TEXT
uniform sampler2D uAtlas;
void main() {
  float field = texture(uAtlas, vUv / vec2(textureSize(uAtlas, 0))).r;
  float perPixel = vShape.x;
  float soft = vShape.z;
  if (soft > 0.0) {
    fragColour = vec4(vColour.rgb, vColour.a * smoothstep(0.5 - soft, 0.5 + soft, field));
  } else {
    float inner = clamp((field - 0.5) / perPixel + 0.5, 0.0, 1.0);
    float outer = clamp((field - vShape.y) / perPixel + 0.5, 0.0, 1.0);
    vec4 c = mix(vColour2, vColour, inner);
    fragColour = vec4(c.rgb, c.a * outer);
  }
}
#endif
)";

#undef FURROW_FOG_GLSL
#undef FURROW_FOG_VERTEX_GLSL

}  // namespace furrow::glsl
