// The keyboard driver model on the flat course: a person's keys (each fully
// down or up), a quarter of a second late, eyes on the next few metres. If it
// keeps a tractor on a farm road through right-angle junctions, so can a
// player.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "kits/vehicle/HumanDriver.h"
#include "tests/vehicle/HandlingCourse.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// Metres from p to the nearest point of the polyline.
float offTheWay(const std::vector<glm::vec3>& way, glm::vec2 p) {
    float best = 1e30f;
    for (size_t i = 1; i < way.size(); ++i) {
        const glm::vec2 a(way[i - 1].x, way[i - 1].z), b(way[i].x, way[i].z);
        const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::distance(p, a + (b - a) * t));
    }
    return best;
}

HumanDriver& driver(HandlingCourse& c, std::vector<glm::vec3> way) {
    auto* d = c.engine().createObject("Driver").addComponent<HumanDriver>();
    d->path = std::move(way);
    d->Engage(true);
    return *d;
}

class HumanDriverTest : public ::testing::TestWithParam<TractorPrefab> {};

// Along a road, left at a junction, right at the next, right again, and stop
// at the end: a 7 m road leaves a tractor about 2.5 m either side of its middle.
TEST_P(HumanDriverTest, KeepsToAFarmRoadThroughRightAngleJunctions) {
    HandlingCourse c(GetParam().prefab);
    const std::vector<glm::vec3> road = {{0, 0, 0}, {0, 0, 40}, {-30, 0, 40}, {-30, 0, 80}, {10, 0, 80}};
    HumanDriver& d = driver(c, road);
    float worst = 0.0f;
    double took = -1.0;
    for (int i = 0; i < 60 * 50 && took < 0.0; ++i) {
        c.steps(1);
        worst = std::max(worst, offTheWay(road, c.where()));
        if (d.hasArrived()) took = c.now();
        ASSERT_FALSE(c.controller().isStuck()) << "at " << c.where().x << ", " << c.where().y;
    }
    std::printf("[human] %-16s farthest off the road's middle %.2f m, arrived after %.1f s\n", GetParam().name, worst, took);
    EXPECT_GT(took, 0.0) << "reached the end of the road and stopped";
    EXPECT_LT(worst, 2.5f);
    EXPECT_LT(glm::distance(c.where(), glm::vec2(10, 80)), 4.0f);
}
INSTANTIATE_TEST_SUITE_P(StoreTractors, HumanDriverTest, ::testing::ValuesIn(kTractorPrefabs), tractorTestName);

TEST(HumanDriverKeysTest, MovesTheKeysAQuarterOfASecondAfterItSees) {
    HandlingCourse c;
    // The road bends away to the right at once: the driver must steer.
    HumanDriver& d = driver(c, {{0, 0, 0}, {20, 0, 20}});
    Input& in = c.input();
    double firstSteer = -1.0, firstThrottle = -1.0;
    const double start = c.now();
    for (int i = 0; i < 50 && (firstSteer < 0.0 || firstThrottle < 0.0); ++i) {
        c.steps(1);
        if (firstSteer < 0.0 && in.axis("Steer") != 0.0f) firstSteer = c.now() - start;
        if (firstThrottle < 0.0 && in.axis("Throttle") != 0.0f) firstThrottle = c.now() - start;
    }
    // It first looks one step in; the keys move a reaction time after that, to the step.
    for (double first : {firstSteer, firstThrottle}) {
        EXPECT_GE(first, d.reactionTime);
        EXPECT_LE(first, d.reactionTime + 2.0 * HandlingCourse::kStep + 1e-6);
    }
    EXPECT_EQ(in.axis("Steer"), 1.0f) << "the key is down all the way, to the right";
    d.Engage(false);
    c.steps(1);
    EXPECT_EQ(in.axis("Steer"), 0.0f) << "disengaged, it lets go of every key";
    EXPECT_EQ(in.axis("Throttle"), 0.0f);
}

}  // namespace
