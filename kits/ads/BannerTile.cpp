/*
 * Fills a banner's picture with a creative's text and passes taps on to the latest callback.
 */
#include "kits/ads/BannerTile.h"

namespace furrow::kits::ads {

void BannerTile::reflect(Reflector<BannerTile>& r) {
    r.field("label", &BannerTile::label).field("creatives", &BannerTile::creatives).field("button", &BannerTile::button);
}

void BannerTile::present(int index, std::function<void()> clicked) {
    clicked_ = std::move(clicked);
    if (label && !creatives.empty()) label->text = creatives[static_cast<size_t>(index) % creatives.size()];
    ui::Button* b = button ? button.get() : getComponent<ui::Button>();
    // The listener is added once and reads clicked_ at the time of the tap, so presenting again
    // swaps the callback without a tap counting twice.
    if (b && !listening_) {
        listening_ = true;
        b->clickListeners.push_back([self = Ref<BannerTile>(this)] {
            if (self && self->clicked_) self->clicked_();
        });
    }
}

}  // namespace furrow::kits::ads
