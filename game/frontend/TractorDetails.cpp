/*
 * Registers the model, name and three ratings of a vehicle store entry by name, so reflected data
 * can fill them.
 */
#include "game/frontend/TractorDetails.h"

namespace furrow::game {

void TractorDetails::reflect(Reflector<TractorDetails>& r) {
    r.field("model", &TractorDetails::model)
        .field("name", &TractorDetails::name)
        .field("speed", &TractorDetails::speed)
        .field("brakes", &TractorDetails::brakes)
        .field("sensitivity", &TractorDetails::sensitivity);
}

}  // namespace furrow::game
