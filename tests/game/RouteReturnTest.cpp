// Putting the player's tractor or farmer back on the way: the reset button,
// and the safety net for whatever gets outside the world or below its ground.
// Both go onto the minimap route at the nearest clear spot ahead, facing the
// way the route goes on, with the camera put back behind.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/play/RouteReturn.h"
#include "game/play/WorldBounds.h"
#include "kits/minimap/RouteLine.h"
#include "kits/vehicle/FollowCamera.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

class RouteReturnTest : public GameplayTest {
protected:
    // The roads part of the current route (the player's own place left out).
    std::vector<glm::vec3> way() {
        std::vector<glm::vec3> r = gm().route();
        if (r.size() >= 3) r.erase(r.begin());
        return r;
    }
    // Metres from p to the way, flat.
    float offTheWay(const std::vector<glm::vec3>& w, glm::vec3 p) {
        const RouteLine line(w);
        return glm::length(flat(line.pointAt(line.progressOf(p)) - p));
    }
    float alongTheWay(const std::vector<glm::vec3>& w, glm::vec3 p) { return RouteLine(w).progressOf(p); }
    glm::vec3 wayDirectionAt(const std::vector<glm::vec3>& w, glm::vec3 p) {
        const RouteLine line(w);
        return line.directionAt(line.progressOf(p));
    }
    float facingAlong(Object& body, glm::vec3 direction) {
        return glm::dot(glm::normalize(flat(body.transform().forward())), direction);
    }
    void move(const std::string& path, glm::vec3 p, float yaw) {
        run("move " + path + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + " " +
            std::to_string(yaw));
    }
    Object& wall(glm::vec3 at, glm::vec3 size, float yaw = 0.0f) {
        Object& w = engine().createObject("Shed");
        w.transform().setPosition(at);
        w.transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        auto* box = w.addComponent<BoxCollider>();
        box->size = size;
        box->center = {0, size.y * 0.5f, 0};
        return w;
    }
    // The camera following `body` is behind it and nothing stands between them.
    void expectCameraBehind(Object& body, const std::string& camera) {
        Object* cam = find(camera);
        ASSERT_NE(cam, nullptr);
        const glm::vec3 back = cam->transform().position() - body.transform().position();
        EXPECT_LT(glm::dot(flat(back), glm::normalize(flat(body.transform().forward()))), -2.0f) << "behind it";
        const glm::vec3 pivot = body.transform().position() + glm::vec3(0, 1.2f, 0);
        const glm::vec3 to = cam->transform().position() - pivot;
        constexpr CollisionMask kSolid = layers::DefaultQuery & ~(layers::Trigger | layers::Character);
        auto hit = PhysicsSystem::of(engine())->sphereCast(pivot, 0.25f, to, glm::length(to), kSolid, bodyOf(body));
        EXPECT_FALSE(hit.has_value()) << "the view is not inside "
                                      << (hit && hit->collider ? hit->collider->object().path() : "");
    }
    static Rigidbody* bodyOf(Object& o) { return o.getComponent<Rigidbody>(); }
    game::WorldBounds& bounds() { return *engine().findComponent<game::WorldBounds>(); }
};

// Off the road, turned round and tipped over: the reset stands it on the
// route where the nearest point of it is, facing on along it, with the
// camera behind.
TEST_F(RouteReturnTest, ResetPutsTheTractorOnTheRouteAtTheNearestPointFacingOn) {
    startLevel(1);
    closeInstruction();
    run("frames 2");
    const std::vector<glm::vec3> w = way();
    ASSERT_GE(w.size(), 2u);
    // Six metres to the side of a point 15 m along the way.
    const RouteLine line(w);
    const glm::vec3 side = glm::cross(line.directionAt(15.0f), glm::vec3(0, 1, 0));
    const glm::vec3 off = line.pointAt(15.0f) + side * 6.0f;
    move(tractor().path(), off, 150.0f);
    const glm::quat tipped = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1));
    tractor().transform().setRotation(tractor().transform().rotation() * tipped);
    run("frames 2");
    const std::vector<glm::vec3> from = way();  // the route from where it is now
    const float nearest = alongTheWay(from, off);
    run("click /UI/HUD/ResetButton");
    const glm::vec3 at = tractor().transform().position();
    EXPECT_LT(offTheWay(from, at), 0.3f) << "on the route";
    EXPECT_GE(alongTheWay(from, at), nearest - 0.1f) << "not back where it came from";
    EXPECT_LT(alongTheWay(from, at), nearest + game::RouteReturn::kStep) << "at the nearest clear point";
    EXPECT_GT(facingAlong(tractor(), wayDirectionAt(from, at)), 0.99f) << "facing the way on";
    EXPECT_GT(tractor().transform().up().y, 0.99f) << "upright";
    run("frames 1");
    expectCameraBehind(tractor(), "/Cameras/TractorCamera");
    advance(2.0);
    EXPECT_GT(tractor().transform().up().y, 0.95f) << "and it landed on its wheels";
    EXPECT_LT(offTheWay(from, tractor().transform().position()), 0.5f);
}

// A player at a keyboard resets with Backspace (pad Y) as with the button,
// and only while the button is there to press.
TEST_F(RouteReturnTest, TheResetKeyPressesTheResetButtonWhileItIsShown) {
    startLevel(1);
    closeInstruction();
    run("frames 2");
    const std::vector<glm::vec3> w = way();
    const RouteLine line(w);
    const glm::vec3 off = line.pointAt(15.0f) + glm::cross(line.directionAt(15.0f), glm::vec3(0, 1, 0)) * 6.0f;
    move(tractor().path(), off, 150.0f);
    run("frames 2");
    const std::vector<glm::vec3> from = way();
    find("/UI/HUD/ResetButton")->setActive(false);  // as while a tool area has the tractor
    run("key Backspace tap");
    EXPECT_GT(offTheWay(from, tractor().transform().position()), 5.0f) << "no reset without its button";
    find("/UI/HUD/ResetButton")->setActive(true);
    run("key Backspace tap");
    EXPECT_LT(offTheWay(from, tractor().transform().position()), 0.3f) << "the key put it back on the route";
}

// A shed standing on the route where the tractor would go: it goes to the
// first spot past it where a box its size sweeps down clear.
TEST_F(RouteReturnTest, ResetPassesOverASpotSomethingStandsOn) {
    startLevel(1);
    closeInstruction();
    run("frames 2");
    const std::vector<glm::vec3> w = way();
    const RouteLine line(w);
    const glm::vec3 shedAt = line.pointAt(20.0f);
    wall(shedAt, {6, 3, 6}, glm::degrees(std::atan2(line.directionAt(20.0f).x, line.directionAt(20.0f).z)));
    move(tractor().path(), shedAt + glm::cross(line.directionAt(20.0f), glm::vec3(0, 1, 0)) * 5.0f, 0.0f);
    run("frames 2");
    const std::vector<glm::vec3> from = way();
    const float shedAlong = alongTheWay(from, shedAt);
    run("click /UI/HUD/ResetButton");
    const glm::vec3 at = tractor().transform().position();
    EXPECT_LT(offTheWay(from, at), 0.3f);
    EXPECT_GT(alongTheWay(from, at), shedAlong + 3.0f) << "past the shed, not in it";
    EXPECT_GT(facingAlong(tractor(), wayDirectionAt(from, at)), 0.99f);
    advance(1.0);
    EXPECT_GT(tractor().transform().up().y, 0.95f) << "standing on its wheels, not on the shed's roof";
    EXPECT_LT(tractor().transform().position().y, 0.5f);
}

// Pinned nose-first against a wall with the throttle held, then reset: the
// wall it left behind does not turn it off the way afterwards.
TEST_F(RouteReturnTest, ResetFromAgainstAWallLeavesItFacingTheWayOn) {
    startLevel(1);
    closeInstruction();
    run("frames 2");
    // The first leg runs from the farm's crossing east along the road; a
    // barn wall stands beside it, 12 m to the north.
    wall({20, 0, 12}, {30, 3, 2});
    move(tractor().path(), {20, 0, 4}, 30.0f);  // nosing into it at a slant
    run("key W down");
    advance(2.0);
    ASSERT_GT(tractor().transform().position().z, 7.0f) << "up against the wall";
    const std::vector<glm::vec3> w = way();
    run("click /UI/HUD/ResetButton");
    const glm::vec3 direction = wayDirectionAt(w, tractor().transform().position());
    advance(0.3);
    run("key W up");
    EXPECT_GT(facingAlong(tractor(), direction), 0.99f);
}

// Put outside the hedge, or below the ground, the tractor and the farmer are
// back on the route at once, behind a short fade from black.
TEST_F(RouteReturnTest, TheSafetyNetPutsWhateverLeavesTheWorldBackOnTheRoute) {
    struct Case {
        const char* what;
        int level;  // 0 starts on foot, 1 at the wheel
        glm::vec3 to;
    };
    const Case cases[] = {
        {"the tractor beyond the east hedge", 1, {175, 0, 10}},
        {"the tractor under the ground", 1, {20, -12, 20}},
        {"the farmer beyond the north hedge", 0, {-10, 0, 170}},
        {"the farmer under the ground", 0, {-30, -8, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        startLevel(c.level);
        closeInstruction();
        advance(1.5);  // the instruction's fade is over
        Object& body = c.level == 0 ? *find("/Farmer") : tractor();
        move(body.path(), c.to, 0.0f);
        const std::vector<glm::vec3> w = way();  // the route from out there
        run("frames 2");
        const glm::vec3 at = body.transform().position();
        EXPECT_TRUE(bounds().contains(at)) << "back at " << at.x << ", " << at.y << ", " << at.z;
        EXPECT_EQ(bounds().rescues(), 1);
        EXPECT_LT(offTheWay(w, at), 0.5f) << "on the route";
        EXPECT_GT(facingAlong(body, wayDirectionAt(w, at)), 0.99f) << "facing the way on";
        EXPECT_TRUE(cover().enabled()) << "the screen blinks";
        EXPECT_GT(cover().colour.a, 0.8f);
        advance(1.0);
        EXPECT_FALSE(cover().enabled()) << "and clears within a second";
        EXPECT_GT(body.transform().position().y, -0.2f) << "standing on the ground, not falling";
        EXPECT_EQ(bounds().rescues(), 1) << "once";
        const std::vector<std::string> lines = logs.take(LogLevel::Info);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("put back on the way") != std::string::npos; }));
    }
}

// With no route to go back to, it goes back to where it last stood safely.
TEST_F(RouteReturnTest, WithoutARouteTheSafetyNetGoesBackToTheLastSafePlace) {
    startLevel(1);
    closeInstruction();
    advance(1.5);
    gm()._minimapRoutes->destination.reset();
    run("key W down");
    advance(2.0);
    run("key W up");
    advance(1.0);
    const glm::vec3 safe = tractor().transform().position();
    move(tractor().path(), {0, -15, 0}, 0.0f);
    run("frames 2");
    EXPECT_LT(glm::length(flat(tractor().transform().position() - safe)), 1.0f);
    EXPECT_EQ(bounds().rescues(), 1);
}

}  // namespace
