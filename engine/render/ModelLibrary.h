#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Colour.h"
#include "engine/render/MeshData.h"

namespace furrow {

// Builds one mesh out of many coloured parts (a tractor of boxes, cylinders
// and tori) so the whole model draws in one call. Each part's vertex colours
// are multiplied by its colour; give parts a white material to show them.
class ModelBuilder {
 public:
  // Adds `part` placed by `transform`.
  ModelBuilder& add(const MeshData& part, const glm::mat4& transform, Colour colour = colours::white);
  // Adds `part` rotated by Euler angles in degrees (yaw Y, pitch X, roll Z,
  // as Transform applies them), scaled, then moved to `position`.
  ModelBuilder& add(const MeshData& part, glm::vec3 position, Colour colour, glm::vec3 eulerDegrees = glm::vec3(0.0f),
                    glm::vec3 scale = glm::vec3(1.0f));

  const MeshData& mesh() const { return mesh_; }
  MeshData take() { return std::move(mesh_); }
  int partCount() const { return parts_; }

 private:
  MeshData mesh_;
  int parts_ = 0;
};

// How finely a model is built. Low is drawn where the model covers only a
// few pixels (far away, on the minimap): its round parts have fewer segments
// (primitives::lowDetailSegments), which nobody can see at that size but the
// renderer pays for per vertex and per triangle.
enum class MeshDetail { Full, Low };

// Models known by name, for MeshRenderer::model in scene data. The game adds
// its models at start-up; each is built the first time something draws it.
class ModelLibrary {
 public:
  using Build = std::function<MeshData()>;

  static ModelLibrary& global();

  // Adds or replaces a model, with an optional low-detail build (without
  // one, the low detail is the full mesh). Replacing one rebuilds it on next use.
  void add(std::string name, Build build, Build lowDetail = nullptr);
  bool contains(std::string_view name) const;
  // Whether the model has a low-detail build of its own.
  bool hasLowDetail(std::string_view name) const;
  // The model's mesh, built now if needed; null for an unknown name. The
  // mesh stays valid for as long as it is held. The library keeps no copy of
  // its own: once the renderer has its GPU copy the CPU one goes, and asking
  // again (batching, tools) builds it anew.
  std::shared_ptr<const MeshData> get(std::string_view name, MeshDetail detail = MeshDetail::Full);
  std::vector<std::string> names() const;

 private:
  struct Entry {
    Build build, lowDetail;
    std::weak_ptr<const MeshData> mesh, lowMesh;  // while someone holds them
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> models_;
};

}  // namespace furrow
