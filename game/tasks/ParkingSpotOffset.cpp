/*
 * Adds a clock-scaled step to a running total, then writes that total into the texture's second
 * offset coordinate.
 */
#include "game/tasks/ParkingSpotOffset.h"

#include "engine/core/Engine.h"

namespace furrow::game {

void ParkingSpotOffset::reflect(Reflector<ParkingSpotOffset>& r) {
    r.field("parkingMaterial", &ParkingSpotOffset::parkingMaterial);
    r.op("OffSetMaterial", &ParkingSpotOffset::OffSetMaterial);
}

void ParkingSpotOffset::onUpdate() { OffSetMaterial(); }

void ParkingSpotOffset::OffSetMaterial() {
    count += kStepPerFrame * static_cast<float>(engine().clock().speed());
    // After fifty frames at speed 1, count is about 0.5 and the offset 2.5.
    if (parkingMaterial) parkingMaterial->setTextureOffset("_MainTex", {1.0f, count + 2.0f});
}

}  // namespace furrow::game
