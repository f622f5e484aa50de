#pragma once
// Where the banners of one frame go: each at its position inside the safe
// area unless that would cover a control the player can tap (or a banner
// placed before it), else at the nearest free spot along the same edge (a
// top banner slides along the top, a bottom one along the bottom; a centred
// one may go anywhere), else nowhere: it waits off screen until there is
// room, rather than covering a button or floating over the middle of a screen.
#include <optional>
#include <vector>

#include "engine/render/Rect.h"
#include "kits/ads/AdTypes.h"

namespace furrow {
class Engine;
class Object;
}  // namespace furrow

namespace furrow::kits::ads {

class BannerPlacement {
public:
    // A screen's safe area (pixels), its density and the controls a banner must keep clear of.
    BannerPlacement(Rect safeArea, float pixelsPerDp, std::vector<Rect> taken);

    // Screen pixels of a banner of `size` asked for at `position`; nothing when no position is free.
    std::optional<Rect> place(AdSize size, AdPosition position);
    // What stands in the banners' way (to tell whether a placement can be kept).
    const std::vector<Rect>& taken() const { return taken_; }
    // Density-independent points to pixels: a landscape phone is 360 dp tall.
    static float pixelsPerDp(glm::ivec2 screen);
    // Places a banner's picture at `at` (screen pixels) on a layer of `pixelsPerUnit`.
    static void apply(Object& tile, const Rect& at, float pixelsPerUnit);

private:
    Rect at(AdPosition position, glm::vec2 size) const;
    bool free(const Rect& r) const;
    Rect safe_;
    float dp_ = 1.0f;
    std::vector<Rect> taken_;
};

}  // namespace furrow::kits::ads
