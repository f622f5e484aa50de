#pragma once
// Where moving bodies are drawn in this frame.
//
// Physics steps every 0.02 s of game time while frames come at the display's
// pace (60 a second on most phones). Drawn where each step left them, bodies
// would move one step's worth in most frames, none in every sixth and now and
// then two: a judder at any steady speed. So the physics system records each
// moving body's placement before and after its latest step, and drawing (the
// renderer, a camera following a body) asks for the placement between the
// two at the share of the next step that has already passed: motion is drawn
// smooth, one step behind the simulation. Game logic, triggers and physics
// keep reading the Transform, which stays where the last step put it.
//
// A body that code places after its step (a reset, a teleport, a hand-off to
// another task) is drawn where it was placed, from that frame on.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace furrow {

class Engine;
class Object;

class DrawnPlacement {
public:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // A body drawn away from its Transform, and the matrix taking its
    // Transform's world placement (and so that of everything riding on it)
    // to the drawn one.
    struct Shift {
        Object* body = nullptr;
        glm::mat4 toDrawn{1.0f};
    };

    explicit DrawnPlacement(Engine& engine) : engine_(engine) {}
    // The engine's, made on first use.
    static DrawnPlacement& of(Engine& engine);

    // ---- the physics side, at each step ----
    // Forgets the bodies of the step before: only those the new step moves count.
    void beginStep() { entries_.clear(); }
    // `body` moved from `before` to where its Transform is now.
    void stepped(Object& body, const Pose& before);

    // ---- the drawing side ----
    // The world placement to draw `o` at: between the last two steps for a
    // body moved by the latest one, its Transform's own otherwise.
    Pose pose(const Object& o) const;
    // The bodies drawn away from their Transform in this frame, into `out`
    // (emptied first; its memory is reused from frame to frame).
    void shifts(std::vector<Shift>& out) const;

private:
    struct Entry {
        Ref<Object> body;
        Pose before, after;
        std::uint64_t version = 0;  // of its Transform when the step left it there
    };
    // The entry for `o` while its Transform is still where the step left it.
    const Entry* current(const Object& o) const;
    Pose between(const Entry& e) const;

    Engine& engine_;
    std::vector<Entry> entries_;
};

}  // namespace furrow
