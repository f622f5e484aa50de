#pragma once
// The picture of one banner, made by the game as a prefab: the network sizes
// and places it and picks its creative; a tap on it is a click on the ad.
//
//   {"type": "BannerTile", "label": "Label", "creatives": ["Orchard Rush - plant, pick, win!", ...],
//    "button": "."}
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace furrow::kits::ads {

class BannerTile : public Component {
public:
    Ref<ui::Text> label;
    std::vector<std::string> creatives;  // one line per house ad
    Ref<ui::Button> button;

    // Shows creative `index` (any number: it wraps) and reports taps to `clicked`.
    void present(int index, std::function<void()> clicked);

    static void reflect(Reflector<BannerTile>& r);

private:
    std::function<void()> clicked_;
    bool listening_ = false;
};

}  // namespace furrow::kits::ads
