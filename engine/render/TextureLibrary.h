#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/TextureOptions.h"

namespace furrow {

// Pictures known by name, for material textures in scene data. Made in code
// (see ProceduralTextures.h) the first time a renderer needs them. Built in:
//   white, checker, grass, soil, road, stripes, softCircle, ring, coin, sparkle, gem, disc
class TextureLibrary {
 public:
  struct Entry {
    std::function<Image()> make;
    TextureOptions options;
  };

  static TextureLibrary& global();

  void add(std::string name, std::function<Image()> make, TextureOptions options = {});
  bool contains(std::string_view name) const;
  // The entry by name; false when there is none.
  bool find(std::string_view name, Entry& out) const;
  std::vector<std::string> names() const;

 private:
  TextureLibrary();
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace furrow
