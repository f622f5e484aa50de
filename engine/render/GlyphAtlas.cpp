/*
 * Packs glyph bitmaps left to right on shelves stacked upwards; a caller takes a region from
 * allocate, then fills it with write, which alone bumps the version.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace furrow {

GlyphAtlas::GlyphAtlas(int width, int initialHeight, int maxHeight)
    : width_(width), height_(initialHeight), maxHeight_(std::max(maxHeight, initialHeight)),
      pixels_(std::size_t(width) * std::size_t(initialHeight), 0) {}

std::optional<GlyphAtlas::Region> GlyphAtlas::allocate(int w, int h) {
  const int needW = w + kGutter, needH = h + kGutter;
  if (needW > width_) return std::nullopt;
  // Best shelf: the lowest one tall enough with room left on it.
  Shelf* best = nullptr;
  // Taking the lowest shelf that fits keeps tall ones for tall glyphs: with shelves of 12 and 20,
  // a need of 10 takes the 12.
  for (Shelf& s : shelves_)
    if (s.height >= needH && s.usedWidth + needW <= width_ && (!best || s.height < best->height)) best = &s;
  if (!best) {
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    while (top + needH > height_) {
      if (height_ * 2 > maxHeight_) return std::nullopt;
      height_ *= 2;
      // The width stays fixed, so new rows go on the end and regions handed out earlier keep their
      // place.
      pixels_.resize(std::size_t(width_) * std::size_t(height_), 0);
    }
    shelves_.push_back(Shelf{top, needH, 0});
    best = &shelves_.back();
  }
  Region r{best->usedWidth, best->y, w, h};
  best->usedWidth += needW;
  return r;
}

void GlyphAtlas::write(const Region& region, const std::uint8_t* topDownPixels) {
  for (int row = 0; row < region.height; ++row) {
    // Source row 0 goes to the region's highest y.
    const int y = region.y + (region.height - 1 - row);
    std::memcpy(&pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(region.x)],
                topDownPixels + std::size_t(row) * std::size_t(region.width), std::size_t(region.width));
  }
  ++version_;
}

}  // namespace furrow
