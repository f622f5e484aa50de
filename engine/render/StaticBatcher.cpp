/*
 * Turns renderers that have stopped changing into merged world-space meshes, and takes those
 * meshes apart once a member differs from what was baked. update drives each frame: it dissolves
 * broken batches, lets watch count still frames for unbatched renderers, and calls merge only when
 * one of those steps asks for it. merge groups eligible renderers by key and build bakes each
 * group. The steps share the snapshot, stillFrames and batched flag kept in
 * MeshRenderer::Resolved, and batches_ and keys_ must stay parallel.
 */
#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Object.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"

namespace furrow {
namespace {

// The first three columns are the transformed unit axes, so their lengths are the scales: with 1,
// 3 and 2 the result is 3.
float largestScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

bool inUnitRange(Colour c) {
  return glm::all(glm::greaterThanEqual(c, Colour(0.0f))) && glm::all(glm::lessThanEqual(c, Colour(1.0f)));
}

// Appends `part` as `m` draws it: placed in the world, its colours times the
// material's, its uvs scaled and offset. Normals keep the length the
// per-instance normal matrix gives them, so shading matches the unmerged draw.
void appendPlaced(MeshData& out, const MeshData& part, const MeshRenderer& m) {
  const glm::mat4& world = m.transform().localToWorld();
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
  const MaterialDesc& mat = m.material;
  // Indices of a part count from its own first vertex, so they are shifted by the vertices merged
  // before it: after a 24-vertex part, index 3 becomes 27.
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  for (Vertex v : part.vertices) {
    v.position = glm::vec3(world * glm::vec4(v.position, 1.0f));
    v.normal = normalMatrix * v.normal;
    v.uv = v.uv * mat.uvScale + mat.uvOffset;
    // Stored channels run 0..255 and are brought to 0..1 for the product: 128 under a material
    // channel of 0.5 gives about 0.25.
    v.colour = toRgba8(Colour(v.colour) / 255.0f * mat.colour);
    out.vertices.push_back(v);
  }
  for (std::uint32_t i : part.indices) out.indices.push_back(base + i);
}

}  // namespace

StaticBatcher::~StaticBatcher() { clear(); }

void StaticBatcher::clear() {
  while (!batches_.empty()) dissolve(batches_.size() - 1);
}

bool StaticBatcher::unchanged(const MeshRenderer& m) const {
  const MeshRenderer::Resolved& r = m.resolved();
  return r.drawable && r.placement == m.transform().version() && r.seenMesh == r.mesh && r.seenLayer == m.layer &&
         r.seenMaterial == m.material;
}

// A positive determinant rules out mirrored placements, which would flip the winding, and flat
// ones, whose normal matrix has no inverse. For the size test, a radius of 5 at scale 3 gives 15
// and passes the limit of 16; at scale 4 it gives 20 and stays out.
bool StaticBatcher::mergeable(const MeshRenderer& m) const {
  const MeshRenderer::Resolved& r = m.resolved();
  const glm::mat4& world = m.transform().localToWorld();
  return !m.material.transparent && inUnitRange(m.material.colour) && glm::determinant(glm::mat3(world)) > 0.0f &&
         r.radius * largestScale(world) <= kPatchSize * 0.5f;
}

void StaticBatcher::watch(MeshRenderer& m, bool& settledNow) {
  MeshRenderer::Resolved& r = m.resolved();
  if (!unchanged(m)) {
    r.placement = m.transform().version();
    r.seenMesh = r.mesh;
    r.seenLayer = m.layer;
    r.seenMaterial = m.material;
    r.stillFrames = 0;
    return;
  }
  // The count stops at kSettleFrames, so a renderer asks for a regroup only on the frame it goes
  // from 29 to 30, not on every still frame after that.
  if (r.stillFrames < kSettleFrames && ++r.stillFrames == kSettleFrames && mergeable(m)) settledNow = true;
}

void StaticBatcher::dissolve(std::size_t index) {
  Batch& b = batches_[index];
  renderer_.destroyMesh(b.mesh);
  for (const Ref<MeshRenderer>& ref : b.members)
    if (MeshRenderer* m = ref.get()) {
      m->resolved().batched = false;
      // Members that still match their snapshot keep their full count and can join a new batch in
      // the same update; the others start again from 0.
      if (!m->isActiveAndEnabled() || !unchanged(*m)) m->resolved().stillFrames = 0;
    }
  batches_.erase(batches_.begin() + std::ptrdiff_t(index));
  keys_.erase(keys_.begin() + std::ptrdiff_t(index));
}

std::optional<StaticBatcher::Key> StaticBatcher::keyOf(const MeshRenderer& m) const {
  const MeshRenderer::Resolved& r = m.resolved();
  const glm::vec3 centre = glm::vec3(m.transform().localToWorld() * glm::vec4(r.centre, 1.0f));
  // floor rounds towards minus infinity, so x = -5 lands in patch -1 instead of sharing patch 0
  // with x = 5.
  return Key{int(std::floor(centre.x / kPatchSize)), int(std::floor(centre.z / kPatchSize)), m.material.texture,
             m.material.unlit, m.layer};
}

void StaticBatcher::update(const std::vector<Ref<MeshRenderer>>& renderers, const TextureLookup& texture) {
  bool regroup = false;
  // Runs from the last batch down because dissolve erases at i, which leaves the indices still to
  // be visited as they were.
  for (std::size_t i = batches_.size(); i-- > 0;) {
    const bool intact = std::all_of(batches_[i].members.begin(), batches_[i].members.end(), [&](const Ref<MeshRenderer>& ref) {
      const MeshRenderer* m = ref.get();
      return m && m->isActiveAndEnabled() && unchanged(*m);
    });
    if (!intact) {
      dissolve(i);
      regroup = true;  // the members that did not change may merge again at once
    }
  }
  for (const Ref<MeshRenderer>& ref : renderers) {
    MeshRenderer* m = ref.get();
    // Batched members are not watched, so their snapshot stays the one that was baked and the
    // check above compares against it.
    if (m && m->isActiveAndEnabled() && !m->resolved().batched) watch(*m, regroup);
  }
  if (regroup) merge(renderers, texture);
}

void StaticBatcher::merge(const std::vector<Ref<MeshRenderer>>& renderers, const TextureLookup& texture) {
  std::map<Key, std::vector<MeshRenderer*>> groups;
  for (const Ref<MeshRenderer>& ref : renderers) {
    MeshRenderer* m = ref.get();
    if (!m || !m->isActiveAndEnabled()) continue;
    const MeshRenderer::Resolved& r = m->resolved();
    if (r.batched || r.stillFrames < kSettleFrames || !unchanged(*m) || !mergeable(*m)) continue;
    groups[*keyOf(*m)].push_back(m);
  }
  // A batch whose patch gained members is built again with them.
  for (std::size_t i = batches_.size(); i-- > 0;) {
    auto group = groups.find(keys_[i]);
    if (group == groups.end()) continue;
    // The members must be read before dissolve erases the batch that lists them. They need no new
    // eligibility test, since update has just broken up the batches with changed members.
    for (const Ref<MeshRenderer>& ref : batches_[i].members)
      if (MeshRenderer* m = ref.get()) group->second.push_back(m);
    dissolve(i);
  }
  for (const auto& [key, members] : groups) {
    if (members.size() < kMinMembers) continue;
    const std::string& textureName = std::get<2>(key);
    if (std::optional<Batch> b = build(members, textureName.empty() ? std::nullopt : texture(textureName))) {
      b->layer = std::get<4>(key);
      b->material.unlit = std::get<3>(key);
      batches_.push_back(std::move(*b));
      keys_.push_back(key);
    }
  }
}

std::optional<StaticBatcher::Batch> StaticBatcher::build(const std::vector<MeshRenderer*>& members,
                                                         std::optional<TextureId> texture) {
  MeshData merged;
  Batch batch;
  for (MeshRenderer* m : members) {
    const std::shared_ptr<const MeshData> part = source_(*m);
    if (!part) continue;
    appendPlaced(merged, *part, *m);
    batch.members.emplace_back(m);
  }
  // Counted again because members without a CPU mesh were skipped. The batched flags are set only
  // after this, so a refused group goes on drawing piece by piece.
  if (batch.members.size() < kMinMembers) return std::nullopt;
  for (const Ref<MeshRenderer>& ref : batch.members) ref->resolved().batched = true;
  const Bounds b = merged.bounds();
  batch.centre = b.centre();
  // Half the diagonal of the bounding box: a box of 30 by 0 by 40 gives a radius of 25.
  batch.radius = glm::length(b.size()) * 0.5f;
  batch.material.texture = texture;
  batch.mesh = renderer_.createMesh(merged);
  return batch;
}

}  // namespace furrow
