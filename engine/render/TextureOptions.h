#pragma once

namespace furrow {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };

struct TextureOptions {
  TextureWrap wrap = TextureWrap::Repeat;
  TextureFilter filter = TextureFilter::Linear;
  bool mipmaps = true;  // smooth at a distance (ground); UI pictures drawn 1:1 do without
};

}  // namespace furrow
