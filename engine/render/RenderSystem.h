#pragma once
// Draws the scene every frame: each enabled Camera in depth order with the
// MeshRenderers, blob shadows and particles it sees, lit by the first Light
// and dressed by the first Environment; then the overlays (the UI).
//
// Setting it up in the game's start-up (the window makes the GL context):
//
//   Window window;                                            // 1280x720, GLES when FURROW_GLES=1
//   auto renderer = std::make_shared<GLRenderer>(window);     // or NullRenderer headless
//   registerRenderTypes();                                    // scene data can name the components
//   auto render = std::make_shared<RenderSystem>(engine, renderer); // also engine.service<Renderer>()
//   engine.addSystem(render);
//   render->addOverlay([&](Renderer& r) { r.beginUi(std::nullopt); ui.draw(r); }, 100);
//   each frame:  window.pollEvents(...); engine.frame(dt); window.swapBuffers();
//
// The frame is begun and ended inside render(); read it back with
// renderer->captureFrame() after engine.frame() and before swapBuffers().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DrawnPlacement.h"
#include "engine/core/Engine.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Renderer.h"

namespace furrow {

class Camera;
class MeshRenderer;
class StaticBatcher;
struct Frustum;
struct MeshData;

class RenderSystem : public EngineSystem {
 public:
  // A model or shape whose bounding sphere covers less than this radius in
  // pixels draws its low-detail mesh (MeshDetail::Low). At this size the
  // biggest round part of a model is a few pixels across and half its
  // segments move its outline by under a pixel.
  static constexpr float kLowDetailPixels = 12.0f;
  // Frames a new scene is drawn before what it does not use is let go: past
  // its first panels and fades, with everything it shows at the start shown.
  static constexpr int kPurgeSettleFrames = 120;

  // Draws run after every camera of the frame, in ascending order (equal
  // orders in the order added), each inside the same frame: an overlay starts
  // its own pass with renderer.beginUi(...) and may draw anything a UI pass
  // allows. The UI system adds one; debug overlays add more above it.
  using Overlay = std::function<void(Renderer&)>;
  using OverlayId = std::uint64_t;

  // What each camera drew last frame, for overlays that pin UI to the world
  // (labels over a field) or need a camera's pixel rectangle.
  struct CameraFrame {
    Ref<Camera> camera;
    CameraView view;
  };

  // Also makes `renderer` the engine's Renderer service unless it has one.
  RenderSystem(Engine& engine, std::shared_ptr<Renderer> renderer);
  ~RenderSystem() override;

  Renderer& renderer() { return *renderer_; }

  OverlayId addOverlay(Overlay draw, int order = 0);
  void removeOverlay(OverlayId id);

  // Painted where no camera draws (and everywhere when there is none).
  void setBackground(Colour c) { background_ = c; }

  // Merge scenery that stays put into a few large meshes (StaticBatcher).
  // Off by default: with instancing already drawing each repeated model in
  // one call, merging on this farm costs memory and triangles (a patch is
  // culled and detailed as a whole) for no fewer draws; see
  // docs/performance.md. Turning it off breaks up every batch.
  void setStaticBatching(bool on);
  bool staticBatching() const { return batching_; }
  // Batches drawn or culled last frame over all cameras (their members count
  // in drawnMeshes/culledMeshes too), and the batches there are now.
  int drawnBatches() const { return drawnBatches_; }
  const StaticBatcher& batcher() const { return *batcher_; }

  void render() override;

  const std::vector<CameraFrame>& cameraFrames() const { return cameraFrames_; }
  // Mesh renderers drawn last frame over all cameras, and those culled
  // (outside a camera's view or not on its layers).
  int drawnMeshes() const { return drawn_; }
  int culledMeshes() const { return culled_; }

  // The GPU mesh for a model, shape or custom mesh, made on first request and
  // shared by everything drawing the same thing. Kept while something draws
  // it: once a new scene has been drawn for kPurgeSettleFrames, the meshes
  // and textures that none of its renderers drew are let go (a level played
  // after another keeps only what it uses; a renderer shown later makes its
  // mesh again).
  MeshId modelMesh(const std::string& name, MeshDetail detail = MeshDetail::Full);
  MeshId shapeMesh(const std::string& shape, glm::vec3 size, int segments);
  // A TextureLibrary picture on the GPU; nothing for an unknown name.
  std::optional<TextureId> texture(const std::string& name);

 private:
  struct CachedMesh {
    MeshId id;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    std::uint64_t used = 0;  // the last frame something looked it up
  };
  struct CachedTexture {
    std::optional<TextureId> id;
    std::uint64_t used = 0;
  };
  struct CustomMesh {
    std::weak_ptr<const MeshData> source;
    CachedMesh mesh;
  };
  struct OverlayEntry {
    OverlayId id;
    int order;
    Overlay draw;
  };

  const CachedMesh* upload(std::map<std::string, CachedMesh>& cache, const std::string& key, const MeshData* data);
  const CachedMesh* modelEntry(const std::string& name, MeshDetail detail = MeshDetail::Full);
  const CachedMesh* shapeEntry(const std::string& shape, glm::vec3 size, int segments);
  bool resolve(MeshRenderer& m);
  void dropDeadCustomMeshes();
  void watchSceneChanges();
  void purgeUnused(std::uint64_t since);
  std::shared_ptr<const MeshData> meshData(const MeshRenderer& m);
  void updateBatches();
  void drawBatches(const Frustum& frustum, std::uint32_t mask);
  void markDrawnPlacements();
  void markRiders(Object& o, const glm::mat4& toDrawn);

  Engine& engine_;
  std::shared_ptr<Renderer> renderer_;
  Colour background_{0.0f, 0.0f, 0.0f, 1.0f};
  std::map<std::string, CachedMesh> models_, shapes_;
  std::map<const MeshData*, CustomMesh> custom_;
  std::map<std::string, CachedTexture> textures_;
  // Caches are looked at anew (generation_) once a new scene has settled
  // (settle_ frames after a switch); what this frame then did not look up goes.
  std::uint64_t generation_ = 1;
  unsigned long long sceneSwitches_ = 0;
  int settle_ = 0;
  std::optional<std::uint64_t> purgeFrom_;
  std::vector<OverlayEntry> overlays_;
  OverlayId nextOverlay_ = 1;
  std::vector<CameraFrame> cameraFrames_;
  std::vector<Particle> particleScratch_;
  std::vector<DrawnPlacement::Shift> shifts_;  // this frame's, kept to reuse its memory
  int drawn_ = 0, culled_ = 0, drawnBatches_ = 0;
  std::uint64_t frames_ = 0;
  bool batching_ = false;
  std::unique_ptr<StaticBatcher> batcher_;
  std::map<std::string, std::shared_ptr<const MeshData>> shapeData_;  // CPU shapes for one merge
};

}  // namespace furrow
