#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace furrow {

// A one-channel picture that glyphs are packed into on shelves, growing
// taller when full. `version` changes with every write so the GPU copy knows
// when to refresh. Rows are stored bottom row first, as GL uploads them.
class GlyphAtlas {
 public:
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;
  };

  GlyphAtlas(int width, int initialHeight, int maxHeight);

  // Space for a w x h bitmap, or nothing when even the tallest atlas is full.
  std::optional<Region> allocate(int w, int h);
  // Copies a bitmap given top row first into the region (flipping it).
  void write(const Region& region, const std::uint8_t* topDownPixels);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t version() const { return version_; }

 private:
  struct Shelf {
    int y, height, usedWidth;
  };
  static constexpr int kGutter = 1;  // empty pixels between glyphs so filtering does not bleed
  int width_, height_, maxHeight_;
  std::vector<Shelf> shelves_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace furrow
