/*
 * Walks a scene's object trees, decodes the string of each Text as UTF-8 and collects the
 * characters the given font has no glyph for. The search yields one record per affected Text, and
 * the reporting function runs that search and logs each record.
 */
#include "engine/ui/MissingGlyphs.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Graphics.h"

namespace furrow::ui {

namespace {
bool needsNoGlyph(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\t' || c == U' '; }

std::vector<char32_t> absentFrom(const Font& font, const std::string& text) {
    std::vector<char32_t> absent;
    for (Utf8Decoder d(text); !d.done();) {
        const char32_t c = d.next();
        if (needsNoGlyph(c) || font.hasGlyph(c)) continue;
        // The linear search keeps each character once and in order of first appearance.
        if (std::find(absent.begin(), absent.end(), c) == absent.end()) absent.push_back(c);
    }
    return absent;
}

// Depth first, a parent before its children, so the findings follow the order of the hierarchy.
void visit(const Object& o, const std::function<void(const Object&)>& f) {
    f(o);
    for (const auto& child : o.children()) visit(*child, f);
}
}  // namespace

std::vector<MissingGlyphs> findMissingGlyphs(const Scene& scene, const Font& font) {
    std::vector<MissingGlyphs> found;
    for (const auto& root : scene.roots())
        visit(*root, [&](const Object& o) {
            // An object may hold several Texts; each one with gaps gets its own record, under the
            // same path.
            for (const Text* t : o.getComponents<Text>())
                if (std::vector<char32_t> absent = absentFrom(font, t->text); !absent.empty())
                    found.push_back({o.path(), t->text, std::move(absent)});
        });
    return found;
}

int reportMissingGlyphs(const Scene& scene, const Font& font) {
    const std::vector<MissingGlyphs> found = findMissingGlyphs(scene, font);
    for (const MissingGlyphs& m : found) {
        std::string codes;
        // At least four hex digits, separated by spaces: é and an emoji give "U+00E9 U+1F600".
        for (char32_t c : m.absent) codes += fmt::format("{}U+{:04X}", codes.empty() ? "" : " ", std::uint32_t(c));
        logError("scene {}: the text \"{}\" of {} has characters the font cannot draw ({}); they show as ?",
                 scene.name(), m.text, m.path, codes);
    }
    return static_cast<int>(found.size());
}

}  // namespace furrow::ui
