#pragma once
// Puts a body the player controls (the tractor, the fork-lifter, the farmer)
// back on its way: onto the minimap route at the point nearest ahead of where
// it is, facing the way the route goes on, at the first spot from there that
// is clear of solid things. A box of the body's size (with room round it, and
// behind a vehicle for the tool it pulls) is swept down from above each spot
// along the route, two metres apart; the first it reaches the ground at is
// the one. The cameras that follow the body are put back behind it at once.
// The reset button and the world's safety net both come here.
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace furrow::game {

class RouteReturn {
public:
    struct Spot {
        glm::vec3 position{0.0f};        // on the ground
        glm::vec3 facing{0.0f, 0.0f, 1.0f};  // flat, unit length
    };
    // The room a body needs, in its own frame with its origin at its feet:
    // a box of half sizes `half` round `centre`.
    struct Footprint {
        glm::vec3 half{0.5f};
        glm::vec3 centre{0.0f};
    };
    // Whether a place may take the body at all (the safety net: inside the world).
    using Allowed = std::function<bool(glm::vec3)>;

    static constexpr float kStep = 2.0f;       // metres between the spots tried along the route
    static constexpr float kMargin = 0.3f;     // room kept round the body on every side
    static constexpr float kToolRoom = 2.5f;   // and behind a vehicle, for the tool it pulls

    // The first clear spot on `route` (world points, the player's own place
    // first) from the point nearest `from` on along the route.
    static std::optional<Spot> findOnRoute(const std::vector<glm::vec3>& route, glm::vec3 from, const Footprint& room,
                                           const Allowed& allowed = {});
    // The same on the running level's route; nothing without one.
    static std::optional<Spot> spotFor(Object& body, const Allowed& allowed = {});
    static Footprint footprintOf(const Object& body);
    static bool isClear(const Spot& spot, const Footprint& room);
    // Puts the body there: a vehicle upright over the ground, still, pedals
    // at rest; someone on foot standing; every camera that follows it behind it.
    static void placeAt(Object& body, const Spot& spot);
};

}  // namespace furrow::game
