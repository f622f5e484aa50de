/*
 * Finds room for banners among the controls of a screen and lays their pictures out there. A
 * placement is built with the safe area and the rectangles already taken; each call to place tries
 * the named positions, then a grid of spots, and adds its result to the taken list. Earlier calls
 * therefore win over later ones. All of this is in screen pixels with y growing upwards, until
 * apply converts to the layer's units.
 */
#include "kits/ads/BannerPlacement.h"

#include <algorithm>
#include <array>
#include <vector>
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace furrow::kits::ads {

namespace {
// A banner keeps this many pixels clear of a control's edge.
constexpr float kGap = 2.0f;
// Spacing of the fallback grid, in dp.
constexpr float kGridDp = 8.0f;
// The order settles ties in the stable sort of place: for a blocked Top banner, equally distant
// TopLeft is tried before TopRight.
constexpr std::array kPositions = {AdPosition::Top,        AdPosition::Bottom,      AdPosition::TopLeft,
                                   AdPosition::TopRight,   AdPosition::BottomLeft,  AdPosition::BottomRight,
                                   AdPosition::Center};
}  // namespace

// The shorter side counts as 360 dp, so 1920 by 1080 gives 3 pixels per dp. A screen without size
// gives 1, which keeps later sizes and grid steps above zero.
float BannerPlacement::pixelsPerDp(glm::ivec2 screen) {
    const int shorter = std::min(screen.x, screen.y);
    return shorter > 0 ? static_cast<float>(shorter) / 360.0f : 1.0f;
}

BannerPlacement::BannerPlacement(Rect safeArea, float pixelsPerDp, std::vector<Rect> taken)
    : safe_(safeArea), dp_(pixelsPerDp), taken_(std::move(taken)) {}

Rect BannerPlacement::at(AdPosition position, glm::vec2 size) const {
    const float left = safe_.x, right = safe_.right() - size.x;
    const float bottom = safe_.y, top = safe_.top() - size.y;
    const float midX = safe_.x + 0.5f * (safe_.width - size.x), midY = safe_.y + 0.5f * (safe_.height - size.y);
    switch (position) {
        case AdPosition::Top: return {midX, top, size.x, size.y};
        case AdPosition::Bottom: return {midX, bottom, size.x, size.y};
        case AdPosition::TopLeft: return {left, top, size.x, size.y};
        case AdPosition::TopRight: return {right, top, size.x, size.y};
        case AdPosition::BottomLeft: return {left, bottom, size.x, size.y};
        case AdPosition::BottomRight: return {right, bottom, size.x, size.y};
        case AdPosition::Center: return {midX, midY, size.x, size.y};
    }
    return {midX, bottom, size.x, size.y};
}

// Padding the candidate rather than the taken rectangles enforces the gap on all four sides with
// one overlap test for each.
bool BannerPlacement::free(const Rect& r) const {
    const Rect padded{r.x - kGap, r.y - kGap, r.width + 2 * kGap, r.height + 2 * kGap};
    return std::none_of(taken_.begin(), taken_.end(), [&](const Rect& t) { return !intersect(padded, t).empty(); });
}

std::optional<Rect> BannerPlacement::place(AdSize size, AdPosition position) {
    const glm::vec2 pixels(size.fullWidth ? safe_.width : size.width * dp_, size.height * dp_);
    // A banner larger than the safe area is turned down here. At 3 pixels per dp, a 320 by 50
    // banner needs 960 by 150 pixels.
    if (pixels.x > safe_.width || pixels.y > safe_.height) return std::nullopt;
    const Rect wanted = at(position, pixels);
    std::array<Rect, kPositions.size()> candidates;
    std::transform(kPositions.begin(), kPositions.end(), candidates.begin(), [&](AdPosition p) { return at(p, pixels); });
    // Only the places of the same edge: a banner asked for at the top never ends up at the bottom.
    const auto sameEdge = [&](const Rect& r) { return position == AdPosition::Center || r.y == wanted.y; };
    // The wanted place has distance zero from itself, so it is tried first and the others follow
    // from near to far.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Rect& a, const Rect& b) {
        return glm::distance(a.centre(), wanted.centre()) < glm::distance(b.centre(), wanted.centre());
    });
    for (const Rect& r : candidates)
        if (sameEdge(r) && free(r)) {
            // Recording the spot keeps the next banner placed by this object from covering this
            // one.
            taken_.push_back(r);
            return r;
        }
    // None of the named places is free: the nearest free spot along the same
    // edge (a top banner slides along the top, a bottom one along the
    // bottom), or anywhere for a centred one.
    std::vector<Rect> grid;
    // The loops below advance by this step, so the density must be above zero for them to end.
    const float step = kGridDp * dp_;
    const bool top = position == AdPosition::Top || position == AdPosition::TopLeft || position == AdPosition::TopRight;
    const bool bottom = position == AdPosition::Bottom || position == AdPosition::BottomLeft || position == AdPosition::BottomRight;
    for (float y = safe_.y; y + pixels.y <= safe_.top(); y += step) {
        // Edge banners use one fixed row and leave after a single pass. On a safe area 1920 pixels
        // wide, a 960 pixel banner with a step of 24 gets 41 spots.
        const float row = top ? safe_.top() - pixels.y : bottom ? safe_.y : y;
        for (float x = safe_.x; x + pixels.x <= safe_.right(); x += step) grid.push_back({x, row, pixels.x, pixels.y});
        if (top || bottom) break;
    }
    std::sort(grid.begin(), grid.end(), [&](const Rect& a, const Rect& b) {
        return glm::distance(a.centre(), wanted.centre()) < glm::distance(b.centre(), wanted.centre());
    });
    for (const Rect& r : grid)
        if (free(r)) {
            taken_.push_back(r);
            return r;
        }
    return std::nullopt;
}

void BannerPlacement::apply(Object& tile, const Rect& at, float pixelsPerUnit) {
    auto* rt = tile.getComponent<ui::RectTransform>();
    if (!rt) rt = tile.addComponent<ui::RectTransform>();
    const float unit = pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f;
    // With anchors and pivot all at the lower left corner, the position is a plain offset from the
    // parent's corner. At 1.5 pixels per unit, x of 480 pixels becomes 320 units.
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
    rt->anchoredPosition = glm::vec2(at.x, at.y) * unit;
    rt->sizeDelta = glm::vec2(at.width, at.height) * unit;
}

}  // namespace furrow::kits::ads
