#pragma once
// The components that put things on screen: cameras, meshes, the sun, the
// sky and fog, and blob shadows. RenderSystem draws them every frame; they
// are usable from scene data once registerRenderTypes() has run:
//
//   { "name": "Main Camera", "tag": "MainCamera", "position": [0, 8, -12], "rotation": [30, 0, 0],
//     "components": [ { "type": "Camera", "fieldOfView": 50, "clear": "Sky" } ] },
//   { "name": "Sun", "rotation": [50, -30, 0], "components": [ { "type": "Light", "intensity": 0.9 } ] },
//   { "name": "Barn", "components": [ { "type": "MeshRenderer", "shape": "box", "size": [4, 3, 6],
//       "material": { "colour": "#b03a2e", "texture": "checker", "uvOffset": [0, 0] } } ] }
//
// Space is the engine's: +X right, +Y up, +Z forward; a camera looks along
// its object's forward with its right on the right of the screen.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraView.h"
#include "engine/render/Colour.h"
#include "engine/render/Environment.h"
#include "engine/render/Handles.h"
#include "engine/render/MeshData.h"
#include "engine/render/Particle.h"
#include "engine/render/Rect.h"

namespace furrow {

class Engine;
class ParticleEmitter;

// What a camera paints before drawing its scene.
enum class CameraClear {
  Sky,      // the Environment's sky (its horizon colour when there is no sky)
  Colour,   // clearColour
  Depth,    // keeps the picture below, starts fresh depth (an overlay camera)
  Nothing   // keeps both
};

// A point on screen and the ray from the camera through it.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;      // metres
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in metres, orthographic only
  CameraClear clear = CameraClear::Sky;
  Colour clearColour = colourFromHex(0x6fa8dc);
  // Cameras draw from the lowest depth up; equal depths in the order enabled.
  // One that paints the whole frame (full viewport, Sky or Colour clear)
  // hides the ones below it, which are then not drawn.
  int depth = 0;
  // The part of the frame drawn into: x, y, width, height as shares of the
  // frame, from the bottom-left corner.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  // Layers seen: bit n set shows MeshRenderers on layer n.
  int cullingMask = -1;

  static void reflect(Reflector<Camera>& r);
  void onEnable() override;
  void onDisable() override;

  // The camera tagged "MainCamera", else the enabled camera of lowest depth;
  // null when no camera is enabled.
  static Camera* main(Engine& engine);

  Rect pixelViewport(glm::ivec2 frameSize) const;
  float aspect(glm::ivec2 frameSize) const;
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  CameraView view(glm::ivec2 frameSize) const;

  // Screen pixels have their origin at the bottom-left of the frame, y up
  // (as the UI and touches use them).
  Ray screenPointToRay(glm::vec2 pixel, glm::ivec2 frameSize) const;
  // Pixel position of a world point and its distance in front of the camera
  // (negative behind it).
  glm::vec3 worldToScreenPoint(glm::vec3 world, glm::ivec2 frameSize) const;
};

// How a MeshRenderer is painted, as scene data writes it.
struct MaterialDesc {
  Colour colour = colours::white;
  std::string texture;  // a TextureLibrary name; empty for plain colour
  glm::vec2 uvScale{1.0f, 1.0f};
  glm::vec2 uvOffset{0.0f, 0.0f};  // scrolls the main texture ("_MainTex" offset)
  bool transparent = false;        // see-through by colour alpha
  bool unlit = false;

  static void reflect(Reflector<MaterialDesc>& r);
  bool operator==(const MaterialDesc&) const = default;
};

// Draws a shape or a named model at its object's placement (scale included).
// Where it covers only a few pixels the renderer draws its low-detail mesh
// (MeshDetail::Low); scenery that stays put may be merged with its
// neighbours (StaticBatcher). Neither needs anything from scene data.
class MeshRenderer : public Component {
 public:
  // box, cube, cylinder, cone, sphere, capsule, plane, quad, torus (see
  // primitives::shape for how `size` fits each). Ignored when `model` is set.
  std::string shape = "box";
  glm::vec3 size{1.0f};
  int segments = 24;
  std::string model;  // a ModelLibrary name
  MaterialDesc material;
  int layer = 0;  // 0..31, for Camera::cullingMask

  static void reflect(Reflector<MeshRenderer>& r);
  void onEnable() override;
  void onDisable() override;

  // Draws `mesh` instead of the shape or model (terrain, meshes made in play).
  // The GPU copy is made once per MeshData: to change the mesh, set a new one
  // rather than editing the old one in place. Null goes back to shape/model.
  void setMesh(std::shared_ptr<const MeshData> mesh) { customMesh_ = std::move(mesh); }
  const std::shared_ptr<const MeshData>& customMesh() const { return customMesh_; }

  // Texture offset by material property name; "_MainTex" is the main
  // texture. False (and nothing changes) for a property the material lacks.
  bool setTextureOffset(std::string_view property, glm::vec2 offset);
  std::optional<glm::vec2> textureOffset(std::string_view property) const;
  void setColour(Colour c) { material.colour = c; }

  // Kept by RenderSystem: what the fields above resolved to on the GPU.
  struct Resolved {
    const void* owner = nullptr;  // the RenderSystem that resolved it
    std::uint64_t generation = 0; // of that system's mesh and texture caches when it did
    std::string shape, model, texture;
    glm::vec3 size{0.0f};
    int segments = 0;
    const MeshData* custom = nullptr;
    MeshId mesh;
    MeshId lowMesh;  // the low-detail version (see MeshDetail); the same as mesh when there is none
    std::optional<TextureId> textureId;
    glm::vec3 centre{0.0f};  // of the mesh's bounds, model space
    float radius = 0.0f;     // of a sphere around the bounds
    bool drawable = false;
    // StaticBatcher's watch: the placement (Transform::version), mesh, layer
    // and material last seen, for how many drawn frames they have stayed so,
    // and whether a batch draws this renderer now (it is then not drawn alone).
    std::uint64_t placement = 0;
    MeshId seenMesh;
    int seenLayer = 0;
    MaterialDesc seenMaterial;
    int stillFrames = 0;
    bool batched = false;
    // Riding on a moving body, it is drawn where the body is drawn between
    // two physics steps (DrawnPlacement): this placement, in the frame the
    // render system numbers drawnFrame.
    std::uint64_t drawnFrame = 0;
    glm::mat4 drawnWorld{1.0f};
  };
  Resolved& resolved() { return resolved_; }
  const Resolved& resolved() const { return resolved_; }

 private:
  std::shared_ptr<const MeshData> customMesh_;
  Resolved resolved_;
};

// The sun: light travels along the object's forward. The first enabled
// Light lights the scene.
class Light : public Component {
 public:
  Colour colour = colourFromHex(0xfff1d6);
  float intensity = 0.85f;
  Colour ambientSky = colourFromHex(0xa9c4e0);
  Colour ambientGround = colourFromHex(0x7a6e5c);
  float ambientIntensity = 0.5f;

  static void reflect(Reflector<Light>& r);
  void onEnable() override;
  void onDisable() override;
  DirectionalLight toLight() const;
};

// Sky and fog for the scene; the first enabled one counts.
class Environment : public Component {
 public:
  bool sky = true;
  Colour skyZenith = colourFromHex(0x6fa8dc);
  Colour skyHorizon = colourFromHex(0xdfeaf2);
  Colour skyGround = colourFromHex(0xc9d3c0);
  bool sunDisc = true;
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Colour fogColour = colourFromHex(0xdfeaf2);
  float fogStart = 40.0f;
  float fogEnd = 180.0f;
  float fogDensity = 0.012f;

  static void reflect(Reflector<Environment>& r);
  void onEnable() override;
  void onDisable() override;
  void setFogOn(bool on) { fog = on; }
  std::optional<Sky> toSky() const;
  std::optional<Fog> toFog() const;
};

// A soft dark ellipse on the ground under the object, turning with it.
class BlobShadowCaster : public Component {
 public:
  glm::vec2 size{1.0f, 1.0f};  // metres along the object's x and z
  float opacity = 0.35f;
  float groundHeight = 0.0f;  // world y of the ground the shadow lies on

  static void reflect(Reflector<BlobShadowCaster>& r);
  void onEnable() override;
  void onDisable() override;
  BlobShadow toShadow() const;
};

// The render components alive in one engine (enabled, on active objects), in
// the order they were enabled. Kept as an engine service.
class RenderScene {
 public:
  static RenderScene& of(Engine& engine);

  std::vector<Ref<Camera>> cameras;
  std::vector<Ref<MeshRenderer>> meshes;
  std::vector<Ref<Light>> lights;
  std::vector<Ref<Environment>> environments;
  std::vector<Ref<BlobShadowCaster>> shadows;
  std::vector<Ref<ParticleEmitter>> emitters;

  template <class T>
  static void add(std::vector<Ref<T>>& list, T& item) {
    list.emplace_back(&item);
  }
  template <class T>
  static void remove(std::vector<Ref<T>>& list, const T& item) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == &item) {
        list.erase(it);
        return;
      }
  }
};

}  // namespace furrow
