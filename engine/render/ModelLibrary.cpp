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
  models_[std::move(name)] = Entry{std::move(build), std::move(lowDetail), nullptr, nullptr};
}

bool ModelLibrary::contains(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return models_.find(name) != models_.end();
}

std::shared_ptr<const MeshData> ModelLibrary::get(std::string_view name, MeshDetail detail) {
  std::lock_guard lock(mutex_);
  auto it = models_.find(name);
  if (it == models_.end()) return nullptr;
  Entry& e = it->second;
  if (detail == MeshDetail::Low && e.lowDetail) {
    if (!e.lowMesh) e.lowMesh = std::make_shared<const MeshData>(e.lowDetail());
    return e.lowMesh;
  }
  if (!e.mesh) e.mesh = std::make_shared<const MeshData>(e.build());
  return e.mesh;
}

std::vector<std::string> ModelLibrary::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, entry] : models_) out.push_back(name);
  return out;
}

}  // namespace furrow
