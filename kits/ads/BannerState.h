#pragma once
// What the network keeps of one banner view: shared by the view (the game's
// handle) and the network (which loads and draws it), so either may go first.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Rect.h"
#include "kits/ads/AdTypes.h"
#include "kits/ads/BannerView.h"

namespace furrow {
class Object;
}

namespace furrow::kits::ads {

struct BannerView::State {
    BannerView* view = nullptr;  // null once the game's view is gone
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    bool shown = true;     // banners show once loaded unless hidden
    bool destroyed = false;
    bool impressed = false;  // the impression of this load was counted
    std::uint64_t loadSerial = 0;  // an answer to an older LoadAd is dropped
    ResponseInfo response;
    std::optional<Rect> drawn;  // screen pixels, while on screen
    Ref<Object> tile;           // the banner's picture, made by the network
    std::uint64_t tileShows = 0;  // the load the tile pictures (loadSerial)
};

}  // namespace furrow::kits::ads
