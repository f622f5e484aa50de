/*
 * Connects the render components to their engine's shared scene lists and turns their fields into
 * the plain values used for drawing. Enabling a component appends it to its list and disabling
 * takes it out, so list order is enabling order, which the camera searches use to settle ties.
 * Reflection ties field names in scene data to members and adds a few operations. Camera maths
 * starts from the pixel viewport, whose aspect feeds the projection, and picking and screen
 * positions use those same steps. Lights, sky, fog and shadows are copied out as values on
 * request.
 */
#include "engine/render/RenderComponents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Engine.h"
#include "engine/render/ParticleEmitter.h"

namespace furrow {

RenderScene& RenderScene::of(Engine& engine) {
  // The scene is created on first use, so whichever component enables first finds lists to join.
  if (RenderScene* s = engine.service<RenderScene>()) return *s;
  return engine.setService(std::make_shared<RenderScene>());
}

// ---- Camera ----

void Camera::reflect(Reflector<Camera>& r) {
  // The strings are the keys scene data uses, so renaming one stops scenes that use the old key
  // from setting the field.
  r.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("clear", &Camera::clear)
      .field("clearColour", &Camera::clearColour)
      .field("depth", &Camera::depth)
      .field("viewport", &Camera::viewport)
      .field("cullingMask", &Camera::cullingMask);
}

void Camera::onEnable() { RenderScene::add(RenderScene::of(engine()).cameras, *this); }
void Camera::onDisable() { RenderScene::remove(RenderScene::of(engine()).cameras, *this); }

// A tagged camera wins at once, whatever its depth. Otherwise the strict comparison lets the
// earliest enabled camera win among equal depths.
Camera* Camera::main(Engine& engine) {
  RenderScene& scene = RenderScene::of(engine);
  Camera* lowest = nullptr;
  for (const Ref<Camera>& ref : scene.cameras) {
    Camera* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->object().compareTag("MainCamera")) return c;
    if (!lowest || c->depth < lowest->depth) lowest = c;
  }
  return lowest;
}

// Finds the camera drawn last among those that see `layer`, which must be 0 to 31 for the shift.
// Using >= lets the later enabled one win at equal depth, matching the drawing order.
Camera* Camera::topmost(Engine& engine, int layer) {
  Camera* top = nullptr;
  for (const Ref<Camera>& ref : RenderScene::of(engine).cameras) {
    Camera* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || !(c->cullingMask & (1 << layer))) continue;
    // An exact comparison: a camera covering only part of the frame is passed over.
    if (c->viewport != glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) continue;
    if (!top || c->depth >= top->depth) top = c;
  }
  return top;
}

// Clamps both edges to the frame, then rounds the edges rather than the width, so neighbouring
// viewports share a border with no gap or overlap. In a frame 101 pixels wide, two halves become 0
// to 51 and 51 to 101.
Rect Camera::pixelViewport(glm::ivec2 frameSize) const {
  const glm::vec2 f(frameSize);
  const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  const float x1 = std::clamp(viewport.x + viewport.z, 0.0f, 1.0f), y1 = std::clamp(viewport.y + viewport.w, 0.0f, 1.0f);
  return Rect{std::round(x0 * f.x), std::round(y0 * f.y), std::round(x1 * f.x) - std::round(x0 * f.x),
              std::round(y1 * f.y) - std::round(y0 * f.y)};
}

float Camera::aspect(glm::ivec2 frameSize) const {
  const Rect vp = pixelViewport(frameSize);
  // A viewport of no height would divide by zero, so it counts as square.
  return vp.height > 0.0f ? vp.width / vp.height : 1.0f;
}

// Built from position and rotation alone, so scaling the camera's object does not distort the
// picture.
glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const glm::mat4 rigid = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The camera looks along its +Z with +X on the right; GL's eye space looks
  // down -Z with +X on the right, so z turns round.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(rigid);
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
  // Keeps the near plane in front of the camera and the far plane beyond it, since equal planes
  // would divide by zero in the projection.
  const float n = std::max(nearClip, 0.001f), f = std::max(farClip, n + 0.001f);
  if (orthographic) {
    // Half extents: size 5 at aspect 2 shows x from -10 to 10 and y from -5 to 5.
    const float h = orthographicSize, w = h * aspectRatio;
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspectRatio, n, f);
}

CameraView Camera::view(glm::ivec2 frameSize) const {
  CameraView v;
  v.viewport = pixelViewport(frameSize);
  v.view = viewMatrix();
  v.projection = projectionMatrix(aspect(frameSize));
  return v;
}

// Takes the pixel back through projection and view at two depths and joins the points. The origin
// therefore lies on the near plane, not at the camera, and the same steps serve orthographic
// cameras, whose rays are parallel.
Ray Camera::screenPointToRay(glm::vec2 pixel, glm::ivec2 frameSize) const {
  const Rect vp = pixelViewport(frameSize);
  // Maps the viewport to -1..1: in one 800 wide starting at 0, pixel 600 gives 0.5. The minimum of
  // 1 avoids dividing by zero when the viewport is empty.
  const glm::vec2 ndc((pixel.x - vp.x) / std::max(vp.width, 1.0f) * 2.0f - 1.0f,
                      (pixel.y - vp.y) / std::max(vp.height, 1.0f) * 2.0f - 1.0f);
  const glm::mat4 inv = glm::inverse(projectionMatrix(aspect(frameSize)) * viewMatrix());
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // Undoes the perspective divide; without it the two points would not be in world space.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return Ray{glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

// Runs the opposite way to screenPointToRay. Check that z is positive before using x and y: behind
// a perspective camera w is negative, which mirrors the position through the viewport's centre.
glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, glm::ivec2 frameSize) const {
  const Rect vp = pixelViewport(frameSize);
  const glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix(aspect(frameSize)) * eye;
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.width, vp.y + (ndc.y * 0.5f + 0.5f) * vp.height, -eye.z};
}

// ---- MeshRenderer ----

void MaterialDesc::reflect(Reflector<MaterialDesc>& r) {
  r.field("colour", &MaterialDesc::colour)
      .field("texture", &MaterialDesc::texture)
      .field("uvScale", &MaterialDesc::uvScale)
      .field("uvOffset", &MaterialDesc::uvOffset)
      .field("transparent", &MaterialDesc::transparent)
      .field("unlit", &MaterialDesc::unlit);
}

// A mesh given through setMesh is not a field here, so it can only come from code. The
// setTransparent operation treats a value that is not a bool as false.
void MeshRenderer::reflect(Reflector<MeshRenderer>& r) {
  r.field("shape", &MeshRenderer::shape)
      .field("size", &MeshRenderer::size)
      .field("segments", &MeshRenderer::segments)
      .field("model", &MeshRenderer::model)
      .field("material", &MeshRenderer::material)
      .field("layer", &MeshRenderer::layer)
      .op("setColour", ValueKind::String,
          [](MeshRenderer& m, const Value& v) {
            // "#rrggbb" or "#rrggbbaa"
            const std::string s = v.toString();
            // Text that is too short or lacks the # leaves the colour as it was.
            if (s.size() < 7 || s[0] != '#') return;
            const unsigned long rgb = std::strtoul(s.substr(1, 6).c_str(), nullptr, 16);
            // Alpha needs both its digits, otherwise it is 1: "#ff000080" gives 128/255, about
            // 0.5. The material's transparent flag is not touched, so it has to be set separately.
            const float a = s.size() >= 9 ? float(std::strtoul(s.substr(7, 2).c_str(), nullptr, 16)) / 255.0f : 1.0f;
            m.setColour(colourFromHex(std::uint32_t(rgb), a));
          })
      .op("setTransparent", ValueKind::Bool,
          [](MeshRenderer& m, const Value& v) { m.material.transparent = v.asBool().value_or(false); });
}

void MeshRenderer::onEnable() { RenderScene::add(RenderScene::of(engine()).meshes, *this); }
void MeshRenderer::onDisable() {
  RenderScene::remove(RenderScene::of(engine()).meshes, *this);
  resolved_.stillFrames = 0;  // settles again from scratch when shown again
}

// An empty name also means the main texture. textureOffset accepts the same names, so change both
// together.
bool MeshRenderer::setTextureOffset(std::string_view property, glm::vec2 offset) {
  if (property != "_MainTex" && property != "mainTexture" && !property.empty()) return false;
  material.uvOffset = offset;
  return true;
}

std::optional<glm::vec2> MeshRenderer::textureOffset(std::string_view property) const {
  if (property != "_MainTex" && property != "mainTexture" && !property.empty()) return std::nullopt;
  return material.uvOffset;
}

// ---- Light ----

void Light::reflect(Reflector<Light>& r) {
  r.field("colour", &Light::colour)
      .field("intensity", &Light::intensity)
      .field("ambientSky", &Light::ambientSky)
      .field("ambientGround", &Light::ambientGround)
      .field("ambientIntensity", &Light::ambientIntensity);
}

// A light that is disabled and enabled again goes to the end of the list, so another enabled light
// then comes first.
void Light::onEnable() { RenderScene::add(RenderScene::of(engine()).lights, *this); }
void Light::onDisable() { RenderScene::remove(RenderScene::of(engine()).lights, *this); }

DirectionalLight Light::toLight() const {
  DirectionalLight l;
  l.direction = transform().forward();
  l.colour = colour;
  l.intensity = intensity;
  l.ambientSky = ambientSky;
  l.ambientGround = ambientGround;
  l.ambientIntensity = ambientIntensity;
  return l;
}

// ---- Environment ----

void Environment::reflect(Reflector<Environment>& r) {
  r.field("sky", &Environment::sky)
      .field("skyZenith", &Environment::skyZenith)
      .field("skyHorizon", &Environment::skyHorizon)
      .field("skyGround", &Environment::skyGround)
      .field("sunDisc", &Environment::sunDisc)
      .field("fog", &Environment::fog)
      .field("fogMode", &Environment::fogMode)
      .field("fogColour", &Environment::fogColour)
      .field("fogStart", &Environment::fogStart)
      .field("fogEnd", &Environment::fogEnd)
      .field("fogDensity", &Environment::fogDensity)
      .op("setFog", &Environment::setFogOn);
}

void Environment::onEnable() { RenderScene::add(RenderScene::of(engine()).environments, *this); }
void Environment::onDisable() { RenderScene::remove(RenderScene::of(engine()).environments, *this); }

// No value means the sky is switched off; the colours keep their settings for when it returns.
std::optional<Sky> Environment::toSky() const {
  if (!sky) return std::nullopt;
  Sky s;
  s.zenith = skyZenith;
  s.horizon = skyHorizon;
  s.ground = skyGround;
  s.sunDisc = sunDisc;
  return s;
}

std::optional<Fog> Environment::toFog() const {
  if (!fog) return std::nullopt;
  Fog f;
  f.mode = fogMode;
  // Start, end and density are all copied whatever the mode.
  f.colour = fogColour;
  f.start = fogStart;
  f.end = fogEnd;
  f.density = fogDensity;
  return f;
}

// ---- BlobShadowCaster ----

void BlobShadowCaster::reflect(Reflector<BlobShadowCaster>& r) {
  r.field("size", &BlobShadowCaster::size)
      .field("opacity", &BlobShadowCaster::opacity)
      .field("groundHeight", &BlobShadowCaster::groundHeight);
}

void BlobShadowCaster::onEnable() { RenderScene::add(RenderScene::of(engine()).shadows, *this); }
void BlobShadowCaster::onDisable() { RenderScene::remove(RenderScene::of(engine()).shadows, *this); }

// Drops the object's position straight down to groundHeight; its height above the ground changes
// neither size nor opacity.
BlobShadow BlobShadowCaster::toShadow() const {
  const Transform& t = transform();
  const glm::vec3 p = t.position();
  const glm::vec3 f = t.forward();
  BlobShadow s;
  s.centre = glm::vec3(p.x, groundHeight, p.z);
  const glm::vec3 scale = t.lossyScale();
  // Absolute values keep a mirrored object's shadow from getting a negative size: size (1, 2) with
  // scale x -2 and z 0.5 gives (2, 1).
  s.size = size * glm::vec2(std::abs(scale.x), std::abs(scale.z));
  // Yaw is 0 facing +Z and a quarter turn facing +X; pitch drops out because only x and z are
  // used.
  s.yaw = std::atan2(f.x, f.z);
  s.opacity = opacity;
  return s;
}

}  // namespace furrow
