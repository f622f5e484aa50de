#pragma once
// A flat test course for the game's own tractors: the real runtime (input
// system, input bridge, physics, every registered type) on an empty scene,
// a level ground plate built the way the farm's is, and one tractor prefab
// from assets/prefabs. Keys go in through the Input system exactly as a
// keyboard's do; one frame is one physics step of the simulated clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include <glm/trigonometric.hpp>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "game/state/Game_Controller.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

namespace furrow::test {

// The store's tractors, for parameterised tests.
struct TractorPrefab {
    const char* prefab;  // assets/prefabs/<prefab>.json
    const char* name;    // for test names
};
inline constexpr TractorPrefab kTractorPrefabs[] = {
    {"tractor_0", "RedClassic"}, {"tractor_1", "GreenWorker"}, {"tractor_2", "BlueTitan"}, {"tractor_3", "GoldenHarvester"}};
inline std::string tractorTestName(const ::testing::TestParamInfo<TractorPrefab>& info) { return info.param.name; }
inline void PrintTo(const TractorPrefab& t, std::ostream* os) { *os << t.prefab; }

class HandlingCourse {
public:
    static constexpr double kStep = Clock::kFixedStep;

    explicit HandlingCourse(const std::string& prefabName = "tractor_0") : prefab(prefabName) {
        game::Game_Controller::unloadForTests();
        RuntimeOptions options;
        options.dataDir = dir.path().string();
        options.scene = "Profile";  // an empty scene
        runtime = std::make_unique<Runtime>(options, out);
        EXPECT_TRUE(runtime->start());
        Object& ground = engine().createObject("Ground");
        ground.setTag("Ground");
        auto* plate = ground.addComponent<BoxCollider>();
        plate->size = {600, 2, 600};
        plate->center = {0, -1, 0};
        if (!prefab.empty()) {
            tractorObject = runtime->loader().instantiate(prefab);
            EXPECT_NE(tractorObject, nullptr) << prefab;
        }
        steps(10);  // on its springs
    }
    ~HandlingCourse() {
        runtime.reset();
        game::Game_Controller::unloadForTests();
    }

    Engine& engine() { return runtime->engine(); }
    Input& input() { return *Input::of(engine()); }
    Object& tractor() { return *tractorObject; }
    VehicleController& controller() { return *tractorObject->getComponent<VehicleController>(); }
    Rigidbody& body() { return *tractorObject->getComponent<Rigidbody>(); }
    double now() { return engine().clock().time(); }

    void steps(int n) { engine().runFrames(n, kStep); }
    void advance(double seconds) { steps(static_cast<int>(std::lround(seconds / kStep))); }
    // Runs steps until `done` holds; the game time it took, or -1 after `limit` seconds.
    template <class F>
    double timeUntil(F&& done, double limit) {
        const double start = now();
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            steps(1);
            if (done()) return now() - start;
        }
        return -1.0;
    }
    void press(const char* key) { input().keyDown(key); }
    void release(const char* key) { input().keyUp(key); }
    void releaseAll() {
        for (const char* k : {"W", "A", "S", "D"}) release(k);
    }

    // Heading in degrees about +Y, 0 along +Z, positive towards +X.
    float yaw() {
        const glm::vec3 f = tractor().transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }
    glm::vec2 where() { return flat(tractor().transform().position()); }
    float kmh() { return controller().speedKmh(); }
    float topKmh() { return controller().ratings().topSpeedKmh; }

    std::string prefab;
    TempDir dir;
    LogCapture logs;
    std::ostringstream out;
    std::unique_ptr<Runtime> runtime;
    Object* tractorObject = nullptr;
};

// Degrees from a to b, the short way round.
inline float turnBetween(float a, float b) {
    float d = b - a;
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace furrow::test
