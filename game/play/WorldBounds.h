#pragma once
// The safety net inside the farm's boundary. Whatever the player controls
// (the vehicle being driven, or the farmer on foot) that gets outside the
// world's square or below its ground is put back on the route at once, at
// the nearest clear spot ahead (RouteReturn), behind a short fade from
// black: nobody is ever left falling. Without a route it goes back to the
// last place it stood safely inside.
//
//   {"type": "WorldBounds", "halfSize": [156, 156], "fallDepth": 3}
// on the boundary's own object: the square is round that object, the ground
// at its height.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class WorldBounds : public Component {
public:
    glm::vec2 halfSize{150.0f, 150.0f};  // metres either way of this object, along x and along z
    float fallDepth = 3.0f;              // metres under this object's height that count as fallen through
    float fadeSeconds = 0.6f;            // the fade from black after a body is put back

    // Inside the square and not fallen through the ground.
    bool contains(glm::vec3 p) const;
    // Times a body was put back since the level started (for the tests and the log).
    int rescues() const { return rescues_; }

    void onFixedUpdate() override;
    static void reflect(Reflector<WorldBounds>& r);

private:
    struct SafePlace {
        Ref<Object> body;
        glm::vec3 position{0.0f};
        glm::vec3 facing{0.0f, 0.0f, 1.0f};
    };
    void watch(Object& body);
    void putBack(Object& body);
    SafePlace& safePlaceOf(Object& body);

    std::vector<SafePlace> safe_;
    int rescues_ = 0;
};

}  // namespace furrow::game
