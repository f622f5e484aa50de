// The farmer on foot in the real level, walked the two ways a player walks
// him: the keys turn him at a steady rate and walk him the way he faces; the
// stick points where he goes, in the camera's frame. The camera behind him
// follows without swinging.
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"
#include "kits/vehicle/FollowCamera.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

constexpr double kFrame = Clock::kFixedStep;  // one walking step a frame

// Degrees from a to b, the short way round.
float turnBetween(float a, float b) {
    float d = b - a;
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}
float yawOf(glm::vec3 f) { return glm::degrees(std::atan2(f.x, f.z)); }

class WalkingTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        startLevel(0);  // on foot
        closeInstruction();
        run("frames 5");
    }
    Object& farmer() { return *find("/Farmer"); }
    Object& camera() { return *find("/Cameras/FarmerCamera"); }
    float farmerYaw() { return yawOf(farmer().transform().forward()); }
    // The heading the camera looks along, flat.
    float cameraYaw() { return yawOf(camera().transform().forward()); }
    Input& input() { return *Input::of(engine()); }
    void frames(int n) { engine().runFrames(n, kFrame); }
};

// A tap turns him a little, a held key at a steady rate; nothing snaps.
TEST_F(WalkingTest, TheTurnKeysTurnHimSmoothlyAtASteadyRate) {
    struct Case {
        const char* key;
        double seconds;
        float least, most;  // degrees turned, the sign giving the way round
    };
    const Case cases[] = {
        {"A", 0.1, -20.0f, -4.0f},
        {"D", 0.1, 4.0f, 20.0f},
        {"D", 1.0, 100.0f, 140.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " for " << c.seconds << " s");
        const float start = farmerYaw();
        input().keyDown(c.key);
        std::vector<float> steps;
        float last = start;
        for (int i = 0; i < static_cast<int>(std::lround(c.seconds / kFrame)); ++i) {
            frames(1);
            steps.push_back(turnBetween(last, farmerYaw()));
            last = farmerYaw();
        }
        input().keyUp(c.key);
        frames(30);
        const float turned = turnBetween(start, farmerYaw());
        EXPECT_GE(turned, c.least);
        EXPECT_LE(turned, c.most);
        // No frame turns him more than a steady turn does.
        const float steady = get<CharacterMover>("/Farmer")->keyTurnSpeed * static_cast<float>(kFrame);
        for (float s : steps) EXPECT_LE(std::fabs(s), steady * 1.05f);
        if (c.seconds >= 1.0) {
            // Once up to speed, every frame turns him the same.
            for (size_t i = 12; i < steps.size(); ++i)
                EXPECT_NEAR(std::fabs(steps[i]), steady, steady * 0.05f) << "frame " << i;
        }
        EXPECT_LT(glm::length(get<CharacterMover>("/Farmer")->velocity()), 0.01f) << "turning on the spot";
    }
}

// W walks him the way he faces, whichever way that is.
TEST_F(WalkingTest, TheWalkKeyGoesTheWayHeFaces) {
    input().keyDown("D");
    frames(40);
    input().keyUp("D");
    frames(10);
    const glm::vec3 facing = farmer().transform().forward();
    const glm::vec3 start = farmer().transform().position();
    input().keyDown("W");
    frames(90);
    input().keyUp("W");
    const glm::vec3 walked = farmer().transform().position() - start;
    ASSERT_GT(glm::length(glm::vec2(walked.x, walked.z)), 3.0f);
    EXPECT_LT(std::fabs(turnBetween(yawOf(facing), yawOf(walked))), 2.0f);
}

// The stick held over at an angle walks him in a straight line that way,
// measured from the camera's view when it went over; the camera may settle
// in behind him meanwhile, but that does not bend his path.
TEST_F(WalkingTest, TheStickAtAnAngleWalksAStraightLineThatWay) {
    for (float angle : {45.0f, -60.0f, 120.0f}) {
        SCOPED_TRACE(testing::Message() << "stick at " << angle << " deg");
        // The middle of the wheat field: nothing to walk into for 15 m round.
        run("move /Farmer -36 0 43 0");
        get<FollowCamera>("/Cameras/FarmerCamera")->snap();
        const float view = cameraYaw();
        const glm::vec3 start = farmer().transform().position();
        const float a = glm::radians(angle);
        run("axis MoveX " + std::to_string(std::sin(a)) + "\naxis MoveY " + std::to_string(std::cos(a)));
        frames(30);  // turned and on his way
        const glm::vec3 from = farmer().transform().position();
        std::vector<glm::vec3> path;
        for (int i = 0; i < 150; ++i) {
            frames(1);
            path.push_back(farmer().transform().position());
        }
        run("axis MoveX 0\naxis MoveY 0");
        frames(30);
        const glm::vec3 to = path.back();
        ASSERT_GT(glm::distance(from, to), 6.0f) << "walked on";
        EXPECT_NEAR(turnBetween(view, yawOf(to - start)), angle, 6.0f) << "where the stick pointed";
        const glm::vec2 a2(from.x, from.z), line = glm::normalize(glm::vec2(to.x, to.z) - a2);
        float widest = 0.0f;
        for (const glm::vec3& p : path) {
            const glm::vec2 d = glm::vec2(p.x, p.z) - a2;
            widest = std::max(widest, std::fabs(d.x * line.y - d.y * line.x));
        }
        EXPECT_LT(widest, 0.3f) << "straight, not round in a curve";
    }
}

// Behind someone turned by the keys the camera comes round with him, eased
// and never faster than he turns, and settles behind him without passing him.
TEST_F(WalkingTest, TheCameraFollowsTheKeysWithoutSwinging) {
    const float steady = get<CharacterMover>("/Farmer")->keyTurnSpeed * static_cast<float>(kFrame);
    float last = cameraYaw();
    input().keyDown("D");
    for (int i = 0; i < 60; ++i) {
        frames(1);
        const float step = turnBetween(last, cameraYaw());
        last = cameraYaw();
        EXPECT_GE(step, -0.01f) << "the view turns the way he does, frame " << i;
        EXPECT_LE(step, steady * 1.05f) << "and never faster, frame " << i;
    }
    input().keyUp("D");
    float worstPast = 0.0f;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        worstPast = std::max(worstPast, turnBetween(farmerYaw(), cameraYaw()));
    }
    EXPECT_LT(worstPast, 1.0f) << "it never swings past him";
    EXPECT_LT(std::fabs(turnBetween(farmerYaw(), cameraYaw())), 3.0f) << "and ends behind him";
}

}  // namespace
