#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Colour.h"

namespace furrow {

// An RGBA8 picture in memory, rows stored top row first (as image files are).
// Uploading it as a texture puts its bottom row at v = 0, so UVs follow the
// usual convention: (0, 0) is the bottom-left of the picture.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Colour fill = colours::transparent);
  Image(int width, int height, std::vector<std::uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<std::uint8_t>& bytes() const { return pixels_; }
  std::vector<std::uint8_t>& bytes() { return pixels_; }

  // x from the left, row from the top.
  glm::u8vec4 at(int x, int row) const;
  void set(int x, int row, glm::u8vec4 rgba);
  void set(int x, int row, Colour colour);

  // Rows in the opposite order (GL reads and writes bottom row first).
  Image flippedVertically() const;
  // The next smaller mipmap level: half the size each way (at least 1), each
  // pixel the average of the two by two it covers (of what there is of them
  // at an odd edge).
  Image halved() const;

  // Writes a PNG file; false when the file cannot be written.
  bool writePng(const std::string& path) const;
  // Reads a PNG, JPEG, TGA or BMP file as RGBA; empty when it cannot.
  static Image load(const std::string& path);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

glm::u8vec4 toRgba8(Colour c);

}  // namespace furrow
