/*
 * Walks bytes one UTF-8 sequence at a time, either to rewrite them for display or to find the
 * first fault. Both public functions step through the input with sequenceAt, whose length of 0
 * marks a byte that starts no well-formed sequence. The escaper writes such a byte out and goes
 * on, while the checker stops there with a message.
 */
#include "engine/core/PlainText.h"

#include <fmt/format.h>

namespace furrow {
namespace {

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 (an
// overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t sequenceAt(std::string_view s, std::size_t at, char32_t& code) {
    // `at` must lie inside `s`, as both loops ensure. The cast keeps bytes from 0x80 up from
    // turning negative where char is signed.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    struct Form {
        unsigned char first, last;  // lead bytes
        std::size_t length;
        unsigned char bits;         // of the lead byte that belong to the code point
        char32_t min;               // smaller ones would be overlong
    };
    static constexpr Form kForms[] = {{0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if (lead >= f.first && lead <= f.last) form = &f;
    // Continuation bytes and the leads C0, C1 and F5 to FF fit no form.
    if (!form) return 0;
    const std::size_t length = form->length;
    const char32_t min = form->min;
    code = lead & form->bits;
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(at + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (b(at + i) & 0x3F);
    }
    // These can be judged only on the finished value: E0 80 80 gives 0, below 0x800, and ED A0 80
    // gives the surrogate 0xD800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool reordersText(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

void escapeBytes(std::string& out, std::string_view bytes) {
    for (const char c : bytes) out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
}

}  // namespace

std::string escapedForTerminal(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = sequenceAt(bytes, at, code);
        if (length == 0) {
            // Only one byte is given up, so reading resumes at the very next one: E2 followed by
            // "A" becomes "\xe2A".
            escapeBytes(out, bytes.substr(at, 1));
            ++at;
            continue;
        }
        // Doubling the backslash keeps a typed "\n" apart from an escaped newline. Other control
        // characters are escaped byte by byte, so U+0085 becomes "\xc2\x85".
        if (code == '\t') out += "\\t";
        else if (code == '\n') out += "\\n";
        else if (code == '\r') out += "\\r";
        else if (code == '\\') out += "\\\\";
        else if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || reordersText(code)) escapeBytes(out, bytes.substr(at, length));
        else out += bytes.substr(at, length);
        at += length;
    }
    return out;
}

// Only the first fault is reported. Positions count bytes from 1, not characters, and control
// characters other than NUL pass.
std::optional<std::string> notPlainText(std::string_view bytes) {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = sequenceAt(bytes, at, code);
        if (length == 0)
            return fmt::format("byte 0x{:02x} at line {}, byte {} is not UTF-8", static_cast<unsigned char>(bytes[at]),
                               line, at - lineStart + 1);
        if (code == 0) return fmt::format("a NUL byte at line {}, byte {}", line, at - lineStart + 1);
        at += length;
        if (code == '\n') {
            ++line;
            lineStart = at;
        }
    }
    return std::nullopt;
}

}  // namespace furrow
