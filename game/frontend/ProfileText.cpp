#include "game/frontend/ProfileText.h"

#include "engine/render/Utf8.h"

namespace furrow::game {

namespace {
bool isBlankCode(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A); }

// Unicode's format characters (general category Cf, Unicode 15.0): they draw
// nothing and change how the text around them reads or joins (soft hyphen,
// Arabic letter mark, Mongolian vowel separator, zero-width characters,
// direction marks, embeddings, overrides and isolates, invisible operators,
// the byte order mark, interlinear annotations, tag characters, ...).
struct CodeRange {
    char32_t first, last;
};
constexpr CodeRange kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool isFormatCharacter(char32_t c) {
    for (const CodeRange& r : kFormatCharacters)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

// Characters that draw nothing or change how the text around them reads.
bool isUnprintable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // control characters
    if (c == kReplacementCharacter) return true;             // malformed bytes
    if (c == 0x2028 || c == 0x2029) return true;             // line and paragraph separators
    if (c >= 0xD800 && c <= 0xDFFF) return true;             // lone surrogates
    return c > 0x10FFFF || isFormatCharacter(c);
}

// Encodes one code point in one to four bytes. For 0xE9, the top bits give 0xC0 | 3 = 0xC3 and the
// low six give 0x80 | 0x29 = 0xA9. Surrogates and values above 0x10FFFF must be filtered out
// beforehand.
void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

std::string cleanName(std::string_view typed, std::size_t maxCodePoints) {
    std::string out;
    std::size_t count = 0;
    bool pendingSpace = false;
    for (Utf8Decoder d(typed); !d.done() && count < maxCodePoints;) {
        const char32_t c = d.next();
        if (isBlankCode(c)) {
            // A blank is only remembered, and only after a first character. Leading blanks are
            // lost this way, and trailing ones are never written because no character follows
            // them.
            pendingSpace = count > 0;
            continue;
        }
        if (isUnprintable(c)) continue;
        // The space is written only if the next character fits as well, so the result cannot end
        // in a blank. With a limit of 4, "ab  c" has count 2 here, 3 < 4 holds, and the result is
        // "ab c".
        if (pendingSpace && count + 1 < maxCodePoints) {
            out += ' ';
            ++count;
        }
        pendingSpace = false;
        append(out, c);
        ++count;
    }
    return out;
}

std::string printableOnly(std::string_view typed, std::size_t maxCodePoints) {
    std::string out;
    std::size_t count = 0;
    for (Utf8Decoder d(typed); !d.done() && count < maxCodePoints;) {
        char32_t c = d.next();
        if (c == U'\t') c = U' ';
        if (isUnprintable(c)) continue;
        append(out, c);
        ++count;
    }
    return out;
}

std::string digitsOnly(std::string_view typed, std::size_t maxDigits) {
    std::string out;
    // Going byte by byte is enough: in UTF-8 every byte of a longer character is 0x80 or above and
    // cannot pass for a digit.
    for (char c : typed)
        if (c >= '0' && c <= '9' && out.size() < maxDigits) out += c;
    return out;
}

bool isBlank(std::string_view text) {
    for (Utf8Decoder d(text); !d.done();)
        if (!isBlankCode(d.next())) return false;
    return true;
}

}  // namespace furrow::game
