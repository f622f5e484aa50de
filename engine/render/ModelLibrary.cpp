/*
 * Merges coloured parts into one mesh and hands out named meshes that are built on demand.
 * Registering stores only the build functions; get runs the one that fits the asked detail and
 * remembers the result weakly, so callers share a mesh while anyone holds it. One mutex guards the
 * map and stays locked during a build, so a build function must not call back into the same
 * library.
 */
#include "engine/render/ModelLibrary.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace furrow {

ModelBuilder& ModelBuilder::add(const MeshData& part, const glm::mat4& transform, Colour colour) {
  mesh_.append(part, transform, colour);
  ++parts_;
  return *this;
}

ModelBuilder& ModelBuilder::add(const MeshData& part, glm::vec3 position, Colour colour, glm::vec3 eulerDegrees,
                                glm::vec3 scale) {
  // Read right to left: the part is scaled along its own axes, then rotated, then moved, so
  // rotation cannot skew an uneven scale.
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Transform::fromEuler(eulerDegrees)) *
                      glm::scale(glm::mat4(1.0f), scale);
  return add(part, m, colour);
}

ModelLibrary& ModelLibrary::global() {
  static ModelLibrary library;
  return library;
}

void ModelLibrary::add(std::string name, Build build, Build lowDetail) {
  std::lock_guard lock(mutex_);
  // The empty weak pointers forget the old meshes, though whoever holds one keeps it.
  models_[std::move(name)] = Entry{std::move(build), std::move(lowDetail), {}, {}};
}

bool ModelLibrary::contains(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return models_.find(name) != models_.end();
}

bool ModelLibrary::hasLowDetail(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = models_.find(name);
  return it != models_.end() && it->second.lowDetail != nullptr;
}

std::shared_ptr<const MeshData> ModelLibrary::get(std::string_view name, MeshDetail detail) {
  std::lock_guard lock(mutex_);
  auto it = models_.find(name);
  if (it == models_.end()) return nullptr;
  Entry& e = it->second;
  const bool low = detail == MeshDetail::Low && e.lowDetail;
  // Without a low build both details share the full mesh's slot.
  std::weak_ptr<const MeshData>& cached = low ? e.lowMesh : e.mesh;
  if (std::shared_ptr<const MeshData> held = cached.lock()) return held;
  auto mesh = std::make_shared<const MeshData>(low ? e.lowDetail() : e.build());
  cached = mesh;
  return mesh;
}

std::vector<std::string> ModelLibrary::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, entry] : models_) out.push_back(name);
  return out;
}

}  // namespace furrow
