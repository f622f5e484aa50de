#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TextureLibrary.h"

namespace furrow {
namespace {

// The six planes of a view-projection's frustum, normals pointing inwards.
struct Frustum {
  std::array<glm::vec4, 6> planes;

  explicit Frustum(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }

  bool seesSphere(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

float largestScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

template <class T>
void dropDead(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r.get(); }), list.end());
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::shared_ptr<Renderer> renderer)
    : engine_(engine), renderer_(std::move(renderer)) {
  RenderScene::of(engine_);
  if (!engine_.service<Renderer>()) engine_.setService<Renderer>(renderer_);
}

RenderSystem::~RenderSystem() {
  for (auto& [k, m] : models_) renderer_->destroyMesh(m.id);
  for (auto& [k, m] : shapes_) renderer_->destroyMesh(m.id);
  for (auto& [k, m] : custom_) renderer_->destroyMesh(m.mesh.id);
  for (auto& [k, t] : textures_)
    if (t) renderer_->destroyTexture(*t);
}

RenderSystem::OverlayId RenderSystem::addOverlay(Overlay draw, int order) {
  const OverlayId id = nextOverlay_++;
  OverlayEntry entry{id, order, std::move(draw)};
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const OverlayEntry& e) { return o < e.order; });
  overlays_.insert(at, std::move(entry));
  return id;
}

void RenderSystem::removeOverlay(OverlayId id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](const OverlayEntry& e) { return e.id == id; }),
                  overlays_.end());
}

const RenderSystem::CachedMesh* RenderSystem::upload(std::map<std::string, CachedMesh>& cache, const std::string& key,
                                                     const MeshData* data) {
  if (auto it = cache.find(key); it != cache.end()) return &it->second;
  if (!data) return nullptr;
  const Bounds b = data->bounds();
  CachedMesh m{renderer_->createMesh(*data), b.centre(), glm::length(b.size()) * 0.5f};
  return &cache.emplace(key, m).first->second;
}

const RenderSystem::CachedMesh* RenderSystem::modelEntry(const std::string& name) {
  if (auto it = models_.find(name); it != models_.end()) return &it->second;
  const std::shared_ptr<const MeshData> data = ModelLibrary::global().get(name);
  return upload(models_, name, data.get());
}

const RenderSystem::CachedMesh* RenderSystem::shapeEntry(const std::string& shape, glm::vec3 size, int segments) {
  const std::string key = fmt::format("{}:{}:{}:{}:{}", shape, size.x, size.y, size.z, segments);
  if (auto it = shapes_.find(key); it != shapes_.end()) return &it->second;
  const std::optional<MeshData> data = primitives::shape(shape, size, segments);
  return upload(shapes_, key, data ? &*data : nullptr);
}

MeshId RenderSystem::modelMesh(const std::string& name) {
  const CachedMesh* m = modelEntry(name);
  return m ? m->id : MeshId{};
}

MeshId RenderSystem::shapeMesh(const std::string& shape, glm::vec3 size, int segments) {
  const CachedMesh* m = shapeEntry(shape, size, segments);
  return m ? m->id : MeshId{};
}

std::optional<TextureId> RenderSystem::texture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  TextureLibrary::Entry entry;
  std::optional<TextureId> id;
  if (TextureLibrary::global().find(name, entry))
    id = renderer_->createTexture(entry.make(), entry.options);
  else
    spdlog::warn("render: no texture named '{}'; drawing plain colour", name);
  textures_.emplace(name, id);
  return id;
}

// Brings the renderer's idea of what to draw up to date with its fields.
// Cheap when nothing changed, which is nearly always.
bool RenderSystem::resolve(MeshRenderer& m) {
  MeshRenderer::Resolved& r = m.resolved();
  const MeshData* custom = m.customMesh().get();
  const bool same = r.owner == this && r.custom == custom && r.model == m.model && r.shape == m.shape &&
                    r.size == m.size && r.segments == m.segments;
  if (!same) {
    r.owner = this;
    r.custom = custom;
    r.model = m.model;
    r.shape = m.shape;
    r.size = m.size;
    r.segments = m.segments;
    const CachedMesh* cached = nullptr;
    if (custom) {
      auto it = custom_.find(custom);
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
    } else {
      cached = shapeEntry(m.shape, m.size, m.segments);
      if (!cached) spdlog::warn("render: no shape named '{}' ({})", m.shape, m.object().path());
    }
    r.drawable = cached != nullptr;
    if (cached) {
      r.mesh = cached->id;
      r.centre = cached->centre;
      r.radius = cached->radius;
    }
  }
  if (r.texture != m.material.texture || (r.owner == this && !m.material.texture.empty() && !r.textureId)) {
    r.texture = m.material.texture;
    r.textureId = m.material.texture.empty() ? std::nullopt : texture(m.material.texture);
  }
  return r.drawable;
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

void RenderSystem::render() {
  RenderScene& scene = RenderScene::of(engine_);
  dropDead(scene.cameras);
  dropDead(scene.meshes);
  dropDead(scene.lights);
  dropDead(scene.environments);
  dropDead(scene.shadows);
  dropDead(scene.emitters);
  if (++frames_ % 120 == 0) dropDeadCustomMeshes();

  Renderer& r = *renderer_;
  r.beginFrame(background_);
  const glm::ivec2 frame = r.frameSize();  // after beginFrame: a resize shows at once
  drawn_ = culled_ = 0;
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

  std::vector<Camera*> cameras;
  for (const Ref<Camera>& c : scene.cameras)
    if (c->isActiveAndEnabled()) cameras.push_back(c.get());
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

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

    const Frustum frustum(view.projection * view.view);
    const std::uint32_t mask = std::uint32_t(cam->cullingMask);
    for (const Ref<MeshRenderer>& ref : scene.meshes) {
      MeshRenderer* m = ref.get();
      if (!m->isActiveAndEnabled()) continue;
      const int layer = std::clamp(m->layer, 0, 31);
      if (!(mask & (1u << layer))) {
        ++culled_;
        continue;
      }
      if (!resolve(*m)) continue;
      const MeshRenderer::Resolved& res = m->resolved();
      const glm::mat4& world = m->transform().localToWorld();
      const glm::vec3 centre = glm::vec3(world * glm::vec4(res.centre, 1.0f));
      if (!frustum.seesSphere(centre, res.radius * largestScale(world))) {
        ++culled_;
        continue;
      }
      Material mat;
      mat.colour = m->material.colour;
      mat.texture = res.textureId;
      mat.uvScale = m->material.uvScale;
      mat.uvOffset = m->material.uvOffset;
      mat.unlit = m->material.unlit;
      mat.alphaBlend = m->material.transparent;
      r.drawMesh(res.mesh, world, mat);
      ++drawn_;
    }
    for (const Ref<BlobShadowCaster>& s : scene.shadows)
      if (s->isActiveAndEnabled()) r.drawBlobShadow(s->toShadow());
    for (const Ref<ParticleEmitter>& e : scene.emitters) {
      if (!e->isActiveAndEnabled() || e->particleCount() == 0) continue;
      ParticleStyle style = e->style();
      if (!e->texture.empty()) style.texture = texture(e->texture);
      r.drawParticles(e->particles(), style);
    }
  }

  for (const OverlayEntry& o : overlays_) o.draw(r);
  r.endFrame();
}

}  // namespace furrow
