/*
 * Places text in a box in two passes. LineBreaker cuts the decoded code points into index ranges,
 * then the TextLayout constructor aligns each range, moves a pen along it and fills glyphs_ and
 * lines_. Both passes add the same advances and kerning, so a line is drawn at the width it was
 * measured with. y grows upwards, so later lines have lower baselines.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Utf8.h"

namespace furrow {
namespace {

struct Range {
  std::size_t begin, end;  // code point indices, end exclusive
};

class LineBreaker {
 public:
  LineBreaker(const Font& font, const std::u32string& text, float size) : font_(font), text_(text), size_(size) {}

  // Trailing spaces are left out, so centred and right-aligned lines go by their last visible
  // glyph; a line of spaces alone has width 0.
  float width(std::size_t begin, std::size_t end) const {
    while (end > begin && text_[end - 1] == U' ') --end;
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i) w += step(begin, i);
    return w;
  }

  // Gives at least one range: empty text yields {0, 0}, and a letter followed by a newline yields
  // {0, 1} and {2, 2}.
  std::vector<Range> breakLines(std::optional<float> maxWidth) const {
    std::vector<Range> lines;
    std::size_t start = 0, i = 0;
    float w = 0.0f;
    constexpr std::size_t kNoSpace = std::size_t(-1);
    std::size_t lastSpace = kNoSpace;  // the last space on the current line
    while (i < text_.size()) {
      const char32_t c = text_[i];
      if (c == U'\n') {
        lines.push_back({start, i});
        start = ++i;
        w = 0.0f;
        lastSpace = kNoSpace;
        continue;
      }
      const float adv = step(start, i);
      // A space never forces a break and may hang past the edge. Requiring i > start gives each
      // line at least one glyph, without which a box narrower than a letter would loop forever.
      if (maxWidth && c != U' ' && i > start && w + adv > *maxWidth) {
        // With 10-pixel letters and a 50-pixel box, "abc defg" overflows at e: the line becomes
        // {0, 3}, the next starts at d with width 10, and e is tried again there.
        if (lastSpace != kNoSpace) {
          lines.push_back({start, lastSpace});
          start = lastSpace + 1;
          while (start < i && text_[start] == U' ') ++start;
        } else {
          lines.push_back({start, i});
          start = i;
        }
        w = width(start, i);
        lastSpace = kNoSpace;
        continue;  // place c again on the new line
      }
      if (c == U' ') lastSpace = i;
      w += adv;
      ++i;
    }
    lines.push_back({start, text_.size()});
    return lines;
  }

  // Advance of glyph i plus its kerning with the glyph before it on the line.
  float step(std::size_t lineStart, std::size_t i) const {
    const float kern = i > lineStart ? font_.kerning(text_[i - 1], text_[i], size_) : 0.0f;
    return kern + font_.advance(text_[i], size_);
  }

 private:
  const Font& font_;
  const std::u32string& text_;
  float size_;
};

float alignedLeft(const Rect& box, float width, HAlign align) {
  switch (align) {
    case HAlign::Left: return box.left();
    case HAlign::Centre: return box.centre().x - width * 0.5f;
    case HAlign::Right: return box.right() - width;
  }
  return box.left();
}

// Gives the top edge of the text block: at the bottom of a box whose lower edge is 10, a block 60
// high starts at 70.
float alignedTop(const Rect& box, float height, VAlign align) {
  switch (align) {
    case VAlign::Top: return box.top();
    case VAlign::Middle: return box.centre().y + height * 0.5f;
    case VAlign::Bottom: return box.bottom() + height;
  }
  return box.top();
}

}  // namespace

TextLayout::TextLayout(const Font& font, std::string_view utf8, const Rect& box, const TextStyle& style) {
  const std::u32string text = decodeUtf8(utf8);
  const LineBreaker breaker(font, text, style.size);
  const std::vector<Range> ranges = breaker.breakLines(style.wrap ? std::optional<float>(box.width) : std::nullopt);

  // A font line height of 20 with spacing 1.5 gives 30. With ascent 15 and descent 5, half of the
  // spare 10 goes above, so the first baseline lies 20 below the top.
  const float lineHeight = font.lineHeight(style.size) * style.lineSpacing;
  const float blockHeight = lineHeight * float(ranges.size());
  const float top = alignedTop(box, blockHeight, style.vAlign);
  // Extra spacing is shared above and below the glyphs of each line.
  const float firstBaseline = top - (lineHeight - font.ascent(style.size) - font.descent(style.size)) * 0.5f -
                              font.ascent(style.size);

  float widest = 0.0f, leftmost = box.left();
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    Line line;
    line.width = breaker.width(ranges[k].begin, ranges[k].end);
    line.left = std::round(alignedLeft(box, line.width, style.hAlign));
    line.baseline = std::round(firstBaseline - lineHeight * float(k));
    line.firstGlyph = glyphs_.size();
    float x = line.left;
    // Trailing spaces get glyphs too, although line.width leaves them out.
    for (std::size_t i = ranges[k].begin; i < ranges[k].end; ++i) {
      const float kern = i > ranges[k].begin ? font.kerning(text[i - 1], text[i], style.size) : 0.0f;
      x += kern;
      glyphs_.push_back(Glyph{text[i], {x, line.baseline}});
      x += font.advance(text[i], style.size);
    }
    line.glyphCount = glyphs_.size() - line.firstGlyph;
    leftmost = k == 0 ? line.left : std::min(leftmost, line.left);
    widest = std::max(widest, line.width);
    lines_.push_back(line);
  }
  // The lower left corner comes first, hence the block height taken off the top.
  bounds_ = Rect{leftmost, top - blockHeight, widest, blockHeight};
}

}  // namespace furrow
