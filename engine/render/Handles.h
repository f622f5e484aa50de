#pragma once
#include <cstdint>

namespace furrow {

// A reference to a GPU resource owned by a Renderer. The generation makes a
// handle to a destroyed resource read as gone even when its slot is reused;
// a default-constructed handle names nothing (generations start at 1).
template <class Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

using MeshId = Handle<struct MeshTag>;
using TextureId = Handle<struct TextureTag>;

}  // namespace furrow
