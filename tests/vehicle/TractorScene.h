#pragma once
// A farm yard for driving tests: flat ground and a tractor built the way the
// scenes build one (body, box collider, four wheel models, controller).
#include <cmath>

#include "kits/vehicle/DriveInput.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/physics/PhysicsScene.h"

namespace furrow::testing {

class TractorScene : public PhysicsScene {
public:
    TractorScene() { input = &engine.setService(std::make_shared<DriveInput>()); }

    Object& tractor(glm::vec3 at = {0, 0, 0}, float speedRating = 50.0f) {
        Object& t = engine.createObject("Tractor");
        t.setTag("Tractor");
        t.transform().setPosition(at);
        auto* rb = t.addComponent<Rigidbody>();
        rb->mass = 1350.0f;
        rb->drag = 0.01f;
        auto* box = t.addComponent<BoxCollider>();
        box->center = {0, 1.2f, 0.2f};
        box->size = {1.8f, 1.2f, 3.6f};
        auto* vc = t.addComponent<VehicleController>();
        vc->speed = speedRating;
        const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        const glm::vec3 places[4] = {{-0.85f, 0.45f, 1.4f}, {0.85f, 0.45f, 1.4f}, {-0.95f, 0.75f, -1.0f}, {0.95f, 0.75f, -1.0f}};
        for (int i = 0; i < 4; ++i) {
            Object& w = engine.createObject(names[i], &t);
            w.transform().setLocalPosition(places[i]);
            vc->wheelModels.emplace_back(&w);
        }
        return t;
    }
    static VehicleController& controller(Object& t) { return *t.getComponent<VehicleController>(); }
    static Rigidbody& body(Object& t) { return *t.getComponent<Rigidbody>(); }
    // Degrees between the tractor's up and the world's.
    static float tilt(Object& t) { return glm::degrees(std::acos(std::clamp(t.transform().up().y, -1.0f, 1.0f))); }

    DriveInput* input = nullptr;
};

}  // namespace furrow::testing
