#pragma once
// Merges scenery that stays put (fences, trees, crop rows, buildings) into a
// few large meshes, one per patch of ground, material and layer, so the farm
// draws in tens of calls instead of hundreds and the vertex work of each
// piece is done once, at merge time, instead of every frame.
//
// Nothing in scene data marks a renderer as static: a MeshRenderer joins a
// batch once its placement, mesh, material and layer have stayed the same for
// kSettleFrames drawn frames, and the batch breaks up the first frame any
// member moves, changes, is switched off or destroyed (the members draw on
// their own again and may re-merge after settling). So game code may move or
// hide anything at any time; what never moves simply gets cheaper. Left out:
// see-through materials (they are drawn far to near one by one), mirrored
// placements, colours outside 0..1 (they cannot be baked into vertex
// colours) and things bigger than a patch (the ground, the roads), which
// gain nothing from merging and would spoil culling and near-to-far order.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Handles.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace furrow {

class MeshRenderer;
class Renderer;

class StaticBatcher {
 public:
  // Drawn frames a renderer must stay unchanged before it is merged: long
  // enough that things being placed or animated are left alone, short
  // enough that a level's scenery merges while its opening panel shows.
  static constexpr int kSettleFrames = 30;
  // Side of the square patches of ground (metres) that batches are cut into:
  // small enough that the camera culls and orders the farm patch by patch,
  // large enough that a farm is a few dozen batches.
  static constexpr float kPatchSize = 32.0f;
  // Batches need at least this many members; one alone draws as it is.
  static constexpr std::size_t kMinMembers = 2;

  // The CPU mesh a renderer draws (its model, shape or custom mesh), for
  // merging; null when there is none.
  using MeshSource = std::function<std::shared_ptr<const MeshData>(const MeshRenderer&)>;
  // A material texture's handle by name; nothing for an unknown one.
  using TextureLookup = std::function<std::optional<TextureId>(const std::string&)>;

  struct Batch {
    MeshId mesh;
    Material material;  // white, the members' texture and lighting; colours and uv are baked
    int layer = 0;
    glm::vec3 centre{0.0f};  // world bounding sphere
    float radius = 0.0f;
    std::vector<Ref<MeshRenderer>> members;
  };

  StaticBatcher(Renderer& renderer, MeshSource source) : renderer_(renderer), source_(std::move(source)) {}
  ~StaticBatcher();
  StaticBatcher(const StaticBatcher&) = delete;
  StaticBatcher& operator=(const StaticBatcher&) = delete;

  // Once per drawn frame, before drawing: breaks up batches whose members
  // changed, counts how long the others have stayed still and merges the
  // ones that settled. `renderers` are the enabled ones, already resolved;
  // `texture` gives a material texture's handle.
  void update(const std::vector<Ref<MeshRenderer>>& renderers, const TextureLookup& texture);
  // Breaks up every batch (the renderers draw on their own until they settle again).
  void clear();

  const std::vector<Batch>& batches() const { return batches_; }

 private:
  // What a batch shares: patch, texture, lighting, layer.
  using Key = std::tuple<int, int, std::string, bool, int>;

  bool unchanged(const MeshRenderer& m) const;
  bool mergeable(const MeshRenderer& m) const;
  void watch(MeshRenderer& m, bool& settledNow);
  void dissolve(std::size_t index);
  std::optional<Key> keyOf(const MeshRenderer& m) const;
  void merge(const std::vector<Ref<MeshRenderer>>& renderers, const TextureLookup& texture);
  std::optional<Batch> build(const std::vector<MeshRenderer*>& members, std::optional<TextureId> texture);

  Renderer& renderer_;
  MeshSource source_;
  std::vector<Batch> batches_;
  std::vector<Key> keys_;  // batches_[i] holds the renderers of keys_[i]
};

}  // namespace furrow
