/*
 * Holds RGBA8 pixels in one tightly packed byte vector, four bytes each, and converts, flips,
 * shrinks, loads and saves them. Both sized constructors establish that the vector is width x
 * height x 4 bytes long, and the pixel accessors and row copies index by that rule without
 * checking it again. Float colours enter through toRgba8, while file data enters through the
 * byte-vector constructor.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <glm/common.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

namespace furrow {

glm::u8vec4 toRgba8(Colour c) {
  // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 128, and 1.0 becomes 255.5,
  // which still fits as 255.
  const glm::vec4 scaled = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(scaled);
}

Image::Image(int width, int height, Colour fill) : width_(width), height_(height) {
  if (width < 0 || height < 0) throw std::invalid_argument("Image: negative size");
  pixels_.resize(std::size_t(width) * std::size_t(height) * 4);
  const glm::u8vec4 px = toRgba8(fill);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &px[0], 4);
}

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  // The sign tests come first because two negative sides could multiply to a matching size.
  if (width < 0 || height < 0 || pixels_.size() != std::size_t(width) * std::size_t(height) * 4)
    throw std::invalid_argument("Image: byte count does not match the size");
}

glm::u8vec4 Image::at(int x, int row) const {
  const std::size_t i = (std::size_t(row) * std::size_t(width_) + std::size_t(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Image::set(int x, int row, glm::u8vec4 rgba) {
  const std::size_t i = (std::size_t(row) * std::size_t(width_) + std::size_t(x)) * 4;
  std::memcpy(&pixels_[i], &rgba[0], 4);
}

void Image::set(int x, int row, Colour colour) { set(x, row, toRgba8(colour)); }

Image Image::flippedVertically() const {
  Image out(width_, height_);
  const std::size_t stride = std::size_t(width_) * 4;
  for (int row = 0; row < height_; ++row)
    std::memcpy(&out.pixels_[std::size_t(height_ - 1 - row) * stride], &pixels_[std::size_t(row) * stride],
                stride);
  return out;
}

Image Image::halved() const {
  const int w = std::max(width_ / 2, 1), h = std::max(height_ / 2, 1);
  Image out(w, h);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      // Wider integers are needed here, since four bytes can add up to 1020.
      glm::uvec4 sum(0u);
      unsigned count = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int sx = 2 * x + dx, sy = 2 * row + dy;
          // Skips samples only where a side is 1 pixel long (or 0).
          if (sx >= width_ || sy >= height_) continue;
          sum += glm::uvec4(at(sx, sy));
          ++count;
        }
      // Half the count rounds to nearest: a sum of 10 over 4 gives (10 + 2) / 4 = 3. An empty
      // source has count 0, so the divisor is held at 1.
      out.set(x, row, glm::u8vec4((sum + glm::uvec4(count / 2)) / glm::uvec4(std::max(count, 1u))));
    }
  return out;
}

bool Image::writePng(const std::string& path) const {
  if (empty()) return false;
  return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

Image Image::load(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand any file to RGBA; channels receives the file's own count.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return Image();
  std::vector<std::uint8_t> rgba(data, data + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(data);
  return Image(w, h, std::move(rgba));
}

}  // namespace furrow
