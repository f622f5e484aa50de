/*
 * Loads a TrueType file, answers layout questions from its metrics, and turns glyphs into distance
 * fields packed in one atlas. Metrics stay in font units and are scaled to the asked pixel size on
 * each call, so measuring text bakes nothing. Only glyph() bakes, once per code point, and that
 * may change the atlas; a renderer has to fetch its glyphs before it uploads the atlas for
 * drawing.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <spdlog/spdlog.h>
#include <stb_truetype.h>

#include "engine/render/Utf8.h"

namespace furrow {
namespace {
constexpr unsigned char kOnEdge = 128;  // field value on the glyph outline
// 128 / 6 is about 21.3 field steps per bake pixel, so the value falls to 0 just where the padding
// ends, 6 pixels outside the outline.
constexpr float kFieldPerBakePixel = float(kOnEdge) / float(Font::kSdfPadding);
constexpr char32_t kFallback = U'?';
constexpr int kAtlasWidth = 512;
}  // namespace

struct Font::Impl {
  // stb_truetype keeps pointers into these bytes rather than a copy, so they must stay unchanged
  // in place as long as `info` is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float unitsToEm = 0.0f;  // font units to pixels at an em size of 1
  int ascent = 0, descent = 0, lineGap = 0;
  std::array<int, 256> latinGlyph{};     // glyph index of each Latin-1 code point
  std::array<int, 256> latinAdvance{};   // advance in font units
  // Mutable because const measuring fills it; keyed by glyph pair, not code points.
  mutable std::unordered_map<std::uint64_t, int> kernCache;
  std::unordered_map<char32_t, BakedGlyph> baked;
  GlyphAtlas atlas{kAtlasWidth, 256, 2048};

  int glyphIndex(char32_t cp) const {
    if (cp < 256) {
      const int g = latinGlyph[cp];
      return g != 0 ? g : latinGlyph[kFallback];
    }
    const int g = stbtt_FindGlyphIndex(&info, int(cp));
    return g != 0 ? g : latinGlyph[kFallback];
  }

  int advanceUnits(char32_t cp) const {
    // A Latin-1 character the font lacks has the advance of glyph 0 in the table, so it takes the
    // slow path, which measures the '?' that is drawn instead.
    if (cp < 256 && latinGlyph[cp] != 0) return latinAdvance[cp];
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, glyphIndex(cp), &adv, &lsb);
    return adv;
  }

  int kernUnits(char32_t a, char32_t b) const {
    const int ga = glyphIndex(a), gb = glyphIndex(b);
    // Left glyph in the high half, right in the low: "AV" and "VA" get separate entries.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(ga)) << 32) | std::uint32_t(gb);
    if (auto it = kernCache.find(key); it != kernCache.end()) return it->second;
    const int k = stbtt_GetGlyphKernAdvance(&info, ga, gb);
    kernCache.emplace(key, k);
    return k;
  }

  BakedGlyph bake(char32_t cp) {
    const float scale = unitsToEm * kBakeSize;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, glyphIndex(cp), kSdfPadding, kOnEdge,
                                           kFieldPerBakePixel, &w, &h, &xoff, &yoff);
    BakedGlyph g;
    // The empty region tells the renderer to skip the glyph; its advance still moves the pen.
    if (!sdf) return g;  // no ink
    if (auto region = atlas.allocate(w, h)) {
      atlas.write(*region, sdf);
      g.region = *region;
      // stb_truetype counts y downwards from the baseline, hence the sign change: a yoff of -30
      // puts the top 30 pixels above it.
      g.topLeft = glm::vec2(float(xoff), float(-yoff));
    } else {
      spdlog::warn("font atlas full: glyph U+{:04X} is not drawn", std::uint32_t(cp));
    }
    stbtt_FreeSDF(sdf, nullptr);
    return g;
  }
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) throw std::runtime_error("cannot open font file " + path);
  // In one read: a character at a time was about a percent of a short headless run.
  const std::streamsize size = file.tellg();
  if (size < 0) throw std::runtime_error("cannot read font file " + path);
  impl_->data.resize(static_cast<std::size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(impl_->data.data()), size))
    throw std::runtime_error("cannot read font file " + path);
  const int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset))
    throw std::runtime_error("not a TrueType font: " + path);
  impl_->unitsToEm = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
  stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
  for (int cp = 0; cp < 256; ++cp) {
    impl_->latinGlyph[cp] = stbtt_FindGlyphIndex(&impl_->info, cp);
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, impl_->latinGlyph[cp], &impl_->latinAdvance[cp], &lsb);
  }
}

Font::~Font() = default;

float Font::ascent(float size) const { return float(impl_->ascent) * impl_->unitsToEm * size; }
// The font stores descent as a negative number below the baseline; the sign is turned to give
// positive pixels.
float Font::descent(float size) const { return float(-impl_->descent) * impl_->unitsToEm * size; }
float Font::lineHeight(float size) const {
  return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->unitsToEm * size;
}

float Font::advance(char32_t codepoint, float size) const {
  return float(impl_->advanceUnits(codepoint)) * impl_->unitsToEm * size;
}

float Font::kerning(char32_t left, char32_t right, float size) const {
  return float(impl_->kernUnits(left, right)) * impl_->unitsToEm * size;
}

// Asks the font directly, as glyphIndex would hide a missing glyph behind '?'.
bool Font::hasGlyph(char32_t codepoint) const { return stbtt_FindGlyphIndex(&impl_->info, int(codepoint)) != 0; }

glm::vec2 Font::measure(std::string_view utf8, float size) const {
  float widest = 0.0f, width = 0.0f;
  // Starting at one gives empty text the height of a line, and a trailing '\n' adds another.
  int lines = 1;
  std::optional<char32_t> previous;
  for (Utf8Decoder d(utf8); !d.done();) {
    const char32_t cp = d.next();
    if (cp == U'\n') {
      widest = std::max(widest, width);
      width = 0.0f;
      // Without this the first letter of a line would be kerned against the last of the line
      // before.
      previous.reset();
      ++lines;
      continue;
    }
    if (previous) width += kerning(*previous, cp, size);
    width += advance(cp, size);
    previous = cp;
  }
  return {std::max(widest, width), float(lines) * lineHeight(size)};
}

const BakedGlyph& Font::glyph(char32_t codepoint) {
  if (auto it = impl_->baked.find(codepoint); it != impl_->baked.end()) return it->second;
  // A glyph that found no room is stored too, so it is neither retried nor warned about again.
  // References handed out earlier survive later insertions, as unordered_map does not move its
  // elements.
  return impl_->baked.emplace(codepoint, impl_->bake(codepoint)).first->second;
}

const GlyphAtlas& Font::atlas() const { return impl_->atlas; }

// About 0.084 at size 40 and twice that at size 20, where one screen pixel covers two bake pixels.
// `size` must not be zero.
float Font::fieldPerPixel(float size) const { return (kBakeSize / size) * kFieldPerBakePixel / 255.0f; }

// Keeps one of the 6 padding pixels in reserve: 5 pixels at size 40, 2.5 at size 20.
float Font::maxOutline(float size) const { return (float(kSdfPadding) - 1.0f) * size / kBakeSize; }

}  // namespace furrow
