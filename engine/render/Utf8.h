#pragma once
#include <string>
#include <string_view>

namespace furrow {

// Decodes UTF-8 one code point at a time. Malformed bytes come out as
// U+FFFD each, so broken text still lays out instead of vanishing.
class Utf8Decoder {
 public:
  explicit Utf8Decoder(std::string_view text) : text_(text) {}
  bool done() const { return pos_ >= text_.size(); }
  std::size_t position() const { return pos_; }  // byte offset of the next code point
  char32_t next();

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::u32string decodeUtf8(std::string_view text);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace furrow
