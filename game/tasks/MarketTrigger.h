#pragma once
// A parking spot at the market: the tractor driving in is put squarely in the
// spot; the spot's marker and highlight go out and come back, the spot armed
// again, once the tractor is at least `triggerReActivateDistance` away.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class MarketTrigger : public Component {
public:
    float triggerReActivateDistance = 10.0f;  // metres from the spot
    Ref<Object> triggerParticals;
    Ref<Object> triggerIndicator;

    void onTriggerEnter(Collider& other) override;
    void onUpdate() override;
    // True while the spot waits for the tractor to leave.
    bool waiting() const { return updateTriggerState; }

    static void reflect(Reflector<MarketTrigger>& r);

private:
    bool updateTriggerState = false;
};

}  // namespace furrow::game
