/*
 * Decodes one code point per call, advancing pos_ past the bytes used; decodeUtf8 repeats this to
 * the end. next reads a byte at once, so done must be false before each call.
 */
#include "engine/render/Utf8.h"

namespace furrow {

char32_t Utf8Decoder::next() {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
  const unsigned char lead = byte(pos_++);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return kReplacementCharacter;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed: C3 41 gives U+FFFD, then A.
    if (pos_ >= text_.size() || (byte(pos_) & 0xC0) != 0x80) return kReplacementCharacter;
    cp = (cp << 6) | (byte(pos_++) & 0x3F);
  }
  static constexpr char32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
  // Overlong forms are refused: C0 80 decodes to 0, below the two-byte minimum 0x80.
  if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacementCharacter;
  return cp;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  Utf8Decoder d(text);
  while (!d.done()) out.push_back(d.next());
  return out;
}

}  // namespace furrow
