// The farmer on foot walks up to a parked tractor from every side and stops
// at its bodywork and tyres: he never ends up inside it.
#include <algorithm>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CharacterMover.h"
#include "engine/render/ModelLibrary.h"
#include "tests/vehicle/HandlingCourse.h"

using namespace furrow;
using namespace furrow::test;

namespace {

struct Approach {
    const char* name;
    float bearingDegrees;  // where he starts, seen from the tractor: 0 in front, 90 to its right
};
void PrintTo(const Approach& a, std::ostream* os) { *os << a.name; }

// How far the point (in the tractor's frame, on the ground plane) is outside the box.
float outside(glm::vec3 p, const Bounds& b) {
    const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
    const float dz = std::max({b.min.z - p.z, 0.0f, p.z - b.max.z});
    return std::sqrt(dx * dx + dz * dz);
}

class FarmerAndTractorTest : public ::testing::TestWithParam<std::tuple<TractorPrefab, Approach>> {};

TEST_P(FarmerAndTractorTest, WalksUpToAParkedTractorAndStopsAtItsSide) {
    const auto& [tractor, approach] = GetParam();
    HandlingCourse c(tractor.prefab);
    // Parked the way the game parks it while the farmer is on foot.
    c.body().setKinematic(true);
    c.controller().setEnabled(false);
    const auto mesh = ModelLibrary::global().get(tractor.prefab);  // the whole tractor, wheels and all
    ASSERT_NE(mesh, nullptr);
    const Bounds looks = mesh->bounds();

    const float bearing = glm::radians(approach.bearingDegrees);
    const glm::vec3 from = 7.0f * glm::vec3(std::sin(bearing), 0.0f, std::cos(bearing));
    Object& farmer = c.engine().createObject("Farmer");
    farmer.setTag("Farmer");
    farmer.transform().setPositionAndRotation(from, glm::angleAxis(bearing + glm::radians(180.0f), glm::vec3(0, 1, 0)));
    auto* mover = farmer.addComponent<CharacterMover>();
    mover->useSharedInput = false;
    mover->setMoveInput({0, 1});  // straight at the tractor
    float closest = 1e9f;
    for (int i = 0; i < 4 * 50; ++i) {
        c.steps(1);
        closest = std::min(closest, outside(c.tractor().transform().inverseTransformPoint(farmer.transform().position()), looks));
    }
    std::printf("[farmer] %-16s %-10s stops %.2f m from the tractor's outline (capsule radius %.2f)\n", tractor.name,
                approach.name, closest, mover->radius);
    EXPECT_GT(closest, mover->radius - 0.05f) << "his body stays out of the tractor";
    EXPECT_LT(closest, mover->radius + 0.6f) << "and he got right up to it";
    EXPECT_NEAR(glm::distance(c.tractor().transform().position(), glm::vec3(0.0f)), 0.0f, 0.01f) << "the parked tractor stays put";
}
INSTANTIATE_TEST_SUITE_P(StoreTractors, FarmerAndTractorTest,
                         ::testing::Combine(::testing::ValuesIn(kTractorPrefabs),
                                            ::testing::Values(Approach{"Front", 0.0f}, Approach{"RightRear", 125.0f},
                                                              Approach{"Left", -90.0f}, Approach{"Behind", 180.0f})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
