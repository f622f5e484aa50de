#pragma once
// The marking of a parking spot, its stripes crawling along the bay: each
// frame the marking's main texture moves on by a hundredth of the texture,
// scaled by the game clock's speed, so the crawl stops while the game is
// paused or the clock stands.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderComponents.h"

namespace furrow::game {

class ParkingSpotOffset : public Component {
public:
    static constexpr float kStepPerFrame = 0.01f;

    Ref<MeshRenderer> parkingMaterial;  // the marking whose "_MainTex" scrolls

    void onUpdate() override;
    void OffSetMaterial();
    float scrolled() const { return count; }

    static void reflect(Reflector<ParkingSpotOffset>& r);

private:
    float count = 0.0f;
};

}  // namespace furrow::game
