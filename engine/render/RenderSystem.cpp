/*
 * Draws one frame per render() call: dead references are dropped, scene changes noticed and
 * batches updated, then the cameras draw in depth order, the overlays follow and the frame ends.
 * GPU meshes and textures sit in caches that stamp entries with the frame number when they are
 * looked up. Each MeshRenderer carries a resolved record of its mesh and texture ids, which
 * resolve() refreshes when its fields or the cache generation change. Some time after a scene
 * switch the generation is raised, so live renderers look everything up again and entries left
 * with an old stamp can be freed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/SceneManager.h"
#include "engine/render/Frustum.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/TextureLibrary.h"

namespace furrow {
namespace {

// Lengths of the three axis columns, of which the largest is taken so that a bounding sphere still
// encloses a mesh scaled unevenly. Scales of 1, 2 and 3 give 3, so a radius of 0.5 becomes 1.5.
float largestScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Shapes whose segment count shapes them (the others look the same at any).
bool roundShape(const std::string& shape) {
  // resolve() asks this before it fetches a low-detail shape. The segment count is part of the
  // cache key, so without the test a box would be uploaded a second time with no visible gain. A
  // round shape left off the list keeps its full mesh at every distance.
  return shape == "cylinder" || shape == "cone" || shape == "sphere" || shape == "capsule" || shape == "torus";
}

// How many pixels of `view`'s viewport a sphere's radius spans.
float projectedRadius(const CameraView& view, const glm::mat4& viewProj, glm::vec3 centre, float radius) {
  const float w = (viewProj * glm::vec4(centre, 1.0f)).w;  // distance ahead; 1 for an orthographic view
  // A centre level with or behind the camera gives w of zero or less; the clamp turns that into a
  // huge radius, which selects the full mesh. With radius 1, projection[1][1] of 1.732 and a
  // height of 720, w = 50 gives about 12.5 pixels and w = 60 about 10.4, so the switch at 12 falls
  // between them.
  constexpr float kNearest = 1e-3f;
  return radius * view.projection[1][1] * view.viewport.height * 0.5f / std::max(w, kNearest);
}

// render() runs this on its scene lists first, which is why later loops dereference their entries
// unchecked. The survivors keep their order, and that order decides which light and environment
// win.
template <class T>
void dropDead(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r.get(); }), list.end());
}

}  // namespace

// renderer must not be null, since the batcher takes a reference to it here. renderer_ is declared
// before batcher_, so it is already set at that point. The callback captures this, which ties the
// batcher to this object's address.
RenderSystem::RenderSystem(Engine& engine, std::shared_ptr<Renderer> renderer)
    : engine_(engine),
      renderer_(std::move(renderer)),
      batcher_(std::make_unique<StaticBatcher>(*renderer_, [this](const MeshRenderer& m) { return meshData(m); })) {
  RenderScene::of(engine_);
  // A Renderer service that is already installed stays in place; this system still draws with its
  // own renderer_.
  if (!engine_.service<Renderer>()) engine_.setService<Renderer>(renderer_);
}

RenderSystem::~RenderSystem() {
  // Batches go first because they refer to cached textures destroyed below.
  batcher_.reset();
  for (auto& [k, m] : models_) renderer_->destroyMesh(m.id);
  for (auto& [k, m] : shapes_) renderer_->destroyMesh(m.id);
  for (auto& [k, m] : custom_) renderer_->destroyMesh(m.mesh.id);
  for (auto& [k, t] : textures_)
    if (t.id) renderer_->destroyTexture(*t.id);
}

// Ids count up from 1 and are not reused, so an old id cannot remove a newer overlay. Overlays
// must not be added or removed from inside a draw callback, because render() is then iterating
// over the list.
RenderSystem::OverlayId RenderSystem::addOverlay(Overlay draw, int order) {
  const OverlayId id = nextOverlay_++;
  OverlayEntry entry{id, order, std::move(draw)};
  // Finds the first entry with a greater order, so equal orders keep the order they were added in.
  // With 0, 100 and 100 present, a new 100 goes last and a 50 goes second.
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const OverlayEntry& e) { return o < e.order; });
  overlays_.insert(at, std::move(entry));
  return id;
}

void RenderSystem::removeOverlay(OverlayId id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](const OverlayEntry& e) { return e.id == id; }),
                  overlays_.end());
}

// Returns the entry for key, creating it from data on a miss. Null data gives null and leaves no
// entry, so an unknown name is tried again at the next request. The pointer stays valid while
// other entries are added, because map nodes do not move, and ends when purgeUnused() erases the
// entry.
const RenderSystem::CachedMesh* RenderSystem::upload(std::map<std::string, CachedMesh>& cache, const std::string& key,
                                                     const MeshData* data) {
  if (auto it = cache.find(key); it != cache.end()) {
    it->second.used = frames_;
    return &it->second;
  }
  if (!data) return nullptr;
  const Bounds b = data->bounds();
  // The sphere is centred on the bounds and reaches their corners: a size of 2 by 2 by 1 has a
  // diagonal of 3 and so a radius of 1.5.
  CachedMesh m{renderer_->createMesh(*data), b.centre(), glm::length(b.size()) * 0.5f, frames_};
  return &cache.emplace(key, m).first->second;
}

const RenderSystem::CachedMesh* RenderSystem::modelEntry(const std::string& name, MeshDetail detail) {
  // A model without a low-detail build draws its full mesh there too: one upload.
  if (detail == MeshDetail::Low && !ModelLibrary::global().hasLowDetail(name)) return modelEntry(name);
  const std::string key = detail == MeshDetail::Low ? name + "#low" : name;
  // Checked here as well as in upload(), so a hit does not go to the library for the mesh data.
  if (auto it = models_.find(key); it != models_.end()) {
    it->second.used = frames_;
    return &it->second;
  }
  const std::shared_ptr<const MeshData> data = ModelLibrary::global().get(name, detail);
  return upload(models_, key, data.get());
}

const RenderSystem::CachedMesh* RenderSystem::shapeEntry(const std::string& shape, glm::vec3 size, int segments) {
  const std::string key = fmt::format("{}:{}:{}:{}:{}", shape, size.x, size.y, size.z, segments);
  if (auto it = shapes_.find(key); it != shapes_.end()) {
    it->second.used = frames_;
    return &it->second;
  }
  const std::optional<MeshData> data = primitives::shape(shape, size, segments);
  return upload(shapes_, key, data ? &*data : nullptr);
}

// Each call marks the mesh as used. An id kept without asking again may be released by a later
// purge. An unknown name gives a default MeshId.
MeshId RenderSystem::modelMesh(const std::string& name, MeshDetail detail) {
  const CachedMesh* m = modelEntry(name, detail);
  return m ? m->id : MeshId{};
}

MeshId RenderSystem::shapeMesh(const std::string& shape, glm::vec3 size, int segments) {
  const CachedMesh* m = shapeEntry(shape, size, segments);
  return m ? m->id : MeshId{};
}

std::optional<TextureId> RenderSystem::texture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) {
    it->second.used = frames_;
    return it->second.id;
  }
  TextureLibrary::Entry entry;
  std::optional<TextureId> id;
  if (TextureLibrary::global().find(name, entry))
    id = renderer_->createTexture(entry.make(), entry.options);
  else
    spdlog::warn("render: no texture named '{}'; drawing plain colour", name);
  // A miss is stored too, with an empty id, so the warning is not repeated for as long as the
  // entry lives.
  textures_.emplace(name, CachedTexture{id, frames_});
  return id;
}

// Brings the renderer's idea of what to draw up to date with its fields.
// Cheap when nothing changed, which is nearly always.
bool RenderSystem::resolve(MeshRenderer& m) {
  MeshRenderer::Resolved& r = m.resolved();
  const MeshData* custom = m.customMesh().get();
  // Ids recorded by another RenderSystem, or before the last generation change, may no longer name
  // a live mesh here.
  const bool current = r.owner == this && r.generation == generation_;
  const bool same = current && r.custom == custom && r.model == m.model && r.shape == m.shape && r.size == m.size &&
                    r.segments == m.segments;
  if (!current) {  // looked up anew: the texture too
    r.texture.clear();
    r.textureId.reset();
  }
  if (!same) {
    // The fields are recorded before the lookup succeeds, so an unknown model or shape warns once
    // and is not retried until a field or the generation changes.
    r.owner = this;
    r.generation = generation_;
    r.custom = custom;
    r.model = m.model;
    r.shape = m.shape;
    r.size = m.size;
    r.segments = m.segments;
    const CachedMesh* cached = nullptr;
    const CachedMesh* low = nullptr;
    if (custom) {
      auto it = custom_.find(custom);
      // The key is an address, which can be reused once its mesh data is freed. An expired source
      // shows that the entry belongs to the former data, so its GPU mesh is replaced.
      if (it == custom_.end() || it->second.source.expired()) {
        if (it != custom_.end()) renderer_->destroyMesh(it->second.mesh.id);
        const Bounds b = custom->bounds();
        CustomMesh c{m.customMesh(), {renderer_->createMesh(*custom), b.centre(), glm::length(b.size()) * 0.5f}};
        it = custom_.insert_or_assign(custom, c).first;
      }
      cached = &it->second.mesh;
    } else if (!m.model.empty()) {
      cached = modelEntry(m.model);
      if (!cached) spdlog::warn("render: no model named '{}' ({})", m.model, m.object().path());
      else low = modelEntry(m.model, MeshDetail::Low);
    } else {
      cached = shapeEntry(m.shape, m.size, m.segments);
      if (!cached) spdlog::warn("render: no shape named '{}' ({})", m.shape, m.object().path());
      else if (const int fewer = primitives::lowDetailSegments(m.segments); fewer != m.segments && roundShape(m.shape))
        low = shapeEntry(m.shape, m.size, fewer);
    }
    r.drawable = cached != nullptr;
    if (cached) {
      r.mesh = cached->id;
      // Falls back to the full mesh, so render() can pick lowMesh without a check. Custom meshes
      // always take this path.
      r.lowMesh = low ? low->id : cached->id;
      r.centre = cached->centre;
      r.radius = cached->radius;
    }
  }
  // Kept apart from the mesh test so that changing a texture does not look the mesh up again. A
  // named texture without an id is asked for every time, which costs one map lookup because
  // texture() remembers misses.
  if (r.texture != m.material.texture || (r.owner == this && !m.material.texture.empty() && !r.textureId)) {
    r.texture = m.material.texture;
    r.textureId = m.material.texture.empty() ? std::nullopt : texture(m.material.texture);
  }
  return r.drawable;
}

// Switching on just sets the flag; merging starts in the next render().
void RenderSystem::setStaticBatching(bool on) {
  batching_ = on;
  if (!on) batcher_->clear();
}

// CPU geometry for the batcher. The choice of custom mesh, then model, then shape must match
// resolve(), or a merged object would look different from the same object drawn alone.
std::shared_ptr<const MeshData> RenderSystem::meshData(const MeshRenderer& m) {
  if (m.customMesh()) return m.customMesh();
  if (!m.model.empty()) return ModelLibrary::global().get(m.model);
  const std::string key = fmt::format("{}:{}:{}:{}:{}", m.shape, m.size.x, m.size.y, m.size.z, m.segments);
  auto it = shapeData_.find(key);
  if (it == shapeData_.end()) {
    std::optional<MeshData> data = primitives::shape(m.shape, m.size, m.segments);
    it = shapeData_.emplace(key, data ? std::make_shared<const MeshData>(std::move(*data)) : nullptr).first;
  }
  return it->second;
}

void RenderSystem::updateBatches() {
  if (!batching_) return;
  RenderScene& scene = RenderScene::of(engine_);
  for (const Ref<MeshRenderer>& ref : scene.meshes)
    if (ref->isActiveAndEnabled()) resolve(*ref);
  batcher_->update(scene.meshes, [this](const std::string& name) { return texture(name); });
  // Generated shapes are shared within one update and then released.
  shapeData_.clear();
}

// A new scene drawn for kPurgeSettleFrames: every renderer looks its mesh
// and texture up again this frame, and what none looked up is let go after it.
void RenderSystem::watchSceneChanges() {
  const unsigned long long switches = engine_.scenes().switches();
  if (switches != sceneSwitches_) {
    sceneSwitches_ = switches;
    settle_ = kPurgeSettleFrames;
  }
  // The frame that notices the switch already counts, so 120 becomes 119 at once and the
  // generation rises on the 120th frame. Another switch before then restarts the count.
  if (settle_ > 0 && --settle_ == 0) {
    ++generation_;
    purgeFrom_ = frames_;
  }
}

// Frees entries whose last lookup was before frame since: with since at 500, a stamp of 500 stays
// and one of 380 goes. Renderers that were hidden hold an older generation, so they look their
// mesh up again when shown. Custom meshes are released by dropDeadCustomMeshes() instead.
void RenderSystem::purgeUnused(std::uint64_t since) {
  if (batching_) return;  // batches hold cached textures of their own
  for (auto* cache : {&models_, &shapes_})
    for (auto it = cache->begin(); it != cache->end();) {
      if (it->second.used >= since) {
        ++it;
        continue;
      }
      renderer_->destroyMesh(it->second.id);
      it = cache->erase(it);
    }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.used >= since) {
      ++it;
      continue;
    }
    if (it->second.id) renderer_->destroyTexture(*it->second.id);
    it = textures_.erase(it);
  }
}

void RenderSystem::dropDeadCustomMeshes() {
  for (auto it = custom_.begin(); it != custom_.end();) {
    if (it->second.source.expired()) {
      renderer_->destroyMesh(it->second.mesh.id);
      it = custom_.erase(it);
    } else {
      ++it;
    }
  }
}

void RenderSystem::drawBatches(const Frustum& frustum, std::uint32_t mask) {
  for (const StaticBatcher::Batch& b : batcher_->batches()) {
    const int members = int(b.members.size());
    // Clamping keeps the shift within 32 bits, where a larger one would be undefined. Layer 3
    // tests the mask bit worth 8.
    if (!(mask & (1u << std::clamp(b.layer, 0, 31))) || !frustum.seesSphere(b.centre, b.radius)) {
      culled_ += members;
      continue;
    }
    // Identity, because the merged vertices are already in world space.
    renderer_->drawMesh(b.mesh, glm::mat4(1.0f), b.material);
    drawn_ += members;
    ++drawnBatches_;
  }
}

// Moving bodies, and whatever rides on them (wheels, tools, the driver), are
// drawn between their last two physics steps. A body riding on another
// moving body follows its own steps.
void RenderSystem::markDrawnPlacements() {
  DrawnPlacement::of(engine_).shifts(shifts_);
  for (const DrawnPlacement::Shift& s : shifts_)
    if (s.body->activeInHierarchy()) markRiders(*s.body, s.toDrawn);
}

void RenderSystem::markRiders(Object& o, const glm::mat4& toDrawn) {
  for (MeshRenderer* m : o.getComponents<MeshRenderer>()) {
    MeshRenderer::Resolved& r = m->resolved();
    // The stamp makes the placement count for this frame alone, so nothing has to be cleared when
    // a body stops moving.
    r.drawnFrame = frames_;
    // toDrawn works in world space and so multiplies from the left: a shift of -0.1 along x draws
    // a wheel at x = 5 at 4.9.
    r.drawnWorld = toDrawn * o.transform().localToWorld();
  }
  for (const auto& child : o.children()) {
    const Object* c = child.get();
    const bool ownSteps =
        std::any_of(shifts_.begin(), shifts_.end(), [c](const DrawnPlacement::Shift& s) { return s.body == c; });
    // A child with its own shift is left out together with its subtree, since
    // markDrawnPlacements() visits it separately and the parent's shift would overwrite its
    // placement.
    if (child->activeSelf() && !ownSteps) markRiders(*child, toDrawn);
  }
}

void RenderSystem::render() {
  RenderScene& scene = RenderScene::of(engine_);
  dropDead(scene.cameras);
  dropDead(scene.meshes);
  dropDead(scene.lights);
  dropDead(scene.environments);
  dropDead(scene.shadows);
  dropDead(scene.emitters);
  if (++frames_ % 120 == 0) dropDeadCustomMeshes();
  // Comes after the frame number advances and before updateBatches(), so that every lookup of this
  // frame sees the new generation and gets a stamp the purge will accept.
  watchSceneChanges();
  updateBatches();

  Renderer& r = *renderer_;
  r.beginFrame(background_);
  const glm::ivec2 frame = r.frameSize();  // after beginFrame: a resize shows at once
  drawn_ = culled_ = drawnBatches_ = 0;
  cameraFrames_.clear();

  DirectionalLight light;
  for (const Ref<Light>& l : scene.lights)
    if (l->isActiveAndEnabled()) {
      light = l->toLight();
      break;
    }
  std::optional<Sky> sky;
  std::optional<Fog> fog;
  for (const Ref<Environment>& e : scene.environments)
    if (e->isActiveAndEnabled()) {
      sky = e->toSky();
      fog = e->toFog();
      break;
    }

  markDrawnPlacements();

  std::vector<Camera*> cameras;
  for (const Ref<Camera>& c : scene.cameras)
    if (c->isActiveAndEnabled()) cameras.push_back(c.get());
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // A camera that paints the whole frame hides every camera drawn before it
  // (a full-screen advert over the level): those are not drawn at all.
  for (size_t i = cameras.size(); i-- > 1;)
    if (cameras[i]->viewport == glm::vec4(0.0f, 0.0f, 1.0f, 1.0f) &&
        (cameras[i]->clear == CameraClear::Sky || cameras[i]->clear == CameraClear::Colour)) {
      // The search runs from the last camera down, so the first match hides the most. Index 0 is
      // not tested, as nothing lies before it. Cameras that clear depth or nothing do not qualify,
      // because the earlier picture shows through them.
      cameras.erase(cameras.begin(), cameras.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }

  for (Camera* cam : cameras) {
    CameraView view = cam->view(frame);
    if (view.viewport.empty()) continue;
    std::optional<Sky> camSky;
    switch (cam->clear) {
      case CameraClear::Sky:
        camSky = sky;
        view.clearColour = sky ? sky->horizon : cam->clearColour;
        view.clearDepth = true;
        break;
      case CameraClear::Colour:
        view.clearColour = cam->clearColour;
        view.clearDepth = true;
        break;
      case CameraClear::Depth:
        view.clearDepth = true;
        break;
      case CameraClear::Nothing:
        view.clearDepth = false;
        break;
    }
    r.setCamera(view);
    r.setLight(light);
    r.setFog(fog);
    r.setSky(camSky);
    cameraFrames_.push_back({Ref<Camera>(cam), view});

    const glm::mat4 viewProj = view.projection * view.view;
    const Frustum frustum(viewProj);
    // As an unsigned value, a mask of -1 has all 32 layer bits set.
    const std::uint32_t mask = std::uint32_t(cam->cullingMask);
    for (const Ref<MeshRenderer>& ref : scene.meshes) {
      MeshRenderer* m = ref.get();
      if (!m->isActiveAndEnabled()) continue;
      const int layer = std::clamp(m->layer, 0, 31);
      if (!(mask & (1u << layer))) {
        ++culled_;
        continue;
      }
      // Resolved before the frustum test, which needs the centre and radius; this also marks the
      // meshes of off-screen renderers as used. Batched renderers are left to drawBatches().
      if (!resolve(*m) || m->resolved().batched) continue;
      const MeshRenderer::Resolved& res = m->resolved();
      const glm::mat4& world = res.drawnFrame == frames_ ? res.drawnWorld : m->transform().localToWorld();
      const glm::vec3 centre = glm::vec3(world * glm::vec4(res.centre, 1.0f));
      const float radius = res.radius * largestScale(world);
      if (!frustum.seesSphere(centre, radius)) {
        ++culled_;
        continue;
      }
      const bool small = projectedRadius(view, viewProj, centre, radius) < kLowDetailPixels;
      Material mat;
      mat.colour = m->material.colour;
      mat.texture = res.textureId;
      mat.uvScale = m->material.uvScale;
      mat.uvOffset = m->material.uvOffset;
      mat.unlit = m->material.unlit;
      mat.alphaBlend = m->material.transparent;
      r.drawMesh(small ? res.lowMesh : res.mesh, world, mat);
      ++drawn_;
    }
    drawBatches(frustum, mask);
    for (const Ref<BlobShadowCaster>& s : scene.shadows)
      if (s->isActiveAndEnabled()) r.drawBlobShadow(s->toShadow());
    for (const Ref<ParticleEmitter>& e : scene.emitters) {
      if (!e->isActiveAndEnabled() || e->particleCount() == 0) continue;
      ParticleStyle style = e->style();
      // Looked up every frame rather than stored, which keeps the texture's stamp fresh.
      if (!e->texture.empty()) style.texture = texture(e->texture);
      r.drawParticles(e->particles(), style);
    }
  }

  for (const OverlayEntry& o : overlays_) o.draw(r);
  r.endFrame();
  // Done last, so that lookups made by emitters and overlays during this frame also count as use.
  if (purgeFrom_) {
    purgeUnused(*purgeFrom_);
    purgeFrom_.reset();
  }
}

}  // namespace furrow
