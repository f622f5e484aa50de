// A trigger keeps its overlaps from the step before unless it moved or a body
// changed near it. These tests run two worlds through the same busy farm, one
// testing every trigger at every step, one keeping overlaps, and require the
// same trigger events from both at every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace furrow;

namespace {

// A small deterministic generator: the same choices on every platform.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The product wraps modulo 2^32, which is well defined for unsigned values. The low bits
        // of such a generator repeat after short cycles, so the lowest eight are dropped and 24
        // bits remain.
        return state_ >> 8;
    }
    // Gives 0 to n - 1; n must be above zero, or the remainder divides by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Works in ten thousandths of the range: between(-16, 16) with a remainder of 2500 gives -8.
    // The largest fraction is 0.9999.
    float between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 10000) / 10000.0f; }

private:
    std::uint32_t state_;
};

// Text makes a failed comparison readable. Indices can be compared between two farms because both
// create and destroy their things in the same order.
std::string describe(const TriggerEvent& e) {
    const char* phase = e.phase == TriggerPhase::Enter ? "enter" : e.phase == TriggerPhase::Stay ? "stay" : "exit";
    // std::get throws when the variant holds the other kind, so the kind is settled before the
    // index is read.
    const bool body = std::holds_alternative<BodyHandle>(e.other);
    const auto index = body ? std::get<BodyHandle>(e.other).index : std::get<TriggerHandle>(e.other).index;
    return std::string(phase) + " trigger " + std::to_string(e.trigger.index) + (body ? " body " : " trigger ") +
           std::to_string(index) + " part " + std::to_string(e.otherPart) + " id " + std::to_string(e.otherUserId);
}

// The order of the events is kept, so two worlds must agree on that as well as on the events.
std::vector<std::string> eventsOf(const PhysicsWorld& w) {
    std::vector<std::string> out;
    for (const TriggerEvent& e : w.triggerEvents()) out.push_back(describe(e));
    return out;
}

// One farm: ground, volumes in the world, falling and driven boxes, a
// kinematic cart with a volume riding on it, and a compound body.
struct Farm {
    PhysicsWorld world;
    ShapeHandle box, small, ball, pair;
    BodyHandle cart;
    std::vector<BodyHandle> crates;
    std::vector<TriggerHandle> volumes;
    TriggerHandle riding;

    // retestAll is the one difference allowed between two farms; everything below has to be built
    // alike for their events to be comparable.
    explicit Farm(bool retestAll) : world(WorldSettings{{0.0f, -9.81f, 0.0f}, 1, retestAll}) {
        ShapeHandle ground = world.createShape(BoxShape{{60, 1, 60}});
        BodyDesc g;
        g.shape = ground;
        g.type = BodyType::Static;
        g.pose.position = {0, -1, 0};
        world.createBody(g);
        box = world.createShape(BoxShape{{2, 1, 2}});
        small = world.createShape(BoxShape{{0.5f, 0.5f, 0.5f}});
        ball = world.createShape(SphereShape{1.5f});
        pair = world.createShape(CompoundShape{{{small, {{-1, 0, 0}, {1, 0, 0, 0}}}, {small, {{1, 0, 0}, {1, 0, 0, 0}}}}});
        for (int i = 0; i < 8; ++i) {
            TriggerDesc t;
            t.shape = i % 2 ? ball : box;
            // Places the volumes 4 m apart from x = -14 to 14, with z cycling through -3, 0 and 3:
            // volume 0 is at (-14, 1, -3) and volume 4 at (2, 1, 0).
            t.pose.position = {-14.0f + 4.0f * i, 1.0f, (i % 3) * 3.0f - 3.0f};
            t.userId = 100 + i;
            volumes.push_back(world.createTrigger(t));
        }
        BodyDesc c;
        c.shape = small;
        c.type = BodyType::Kinematic;
        c.pose.position = {-16, 0.5f, 0};
        c.userId = 50;
        cart = world.createBody(c);
        TriggerDesc r;
        r.shape = small;
        r.follow = cart;
        // Relative to the cart because follow is set, so the volume rides 1.5 m above the cart's
        // centre.
        r.pose.position = {0, 1.5f, 0};
        r.userId = 51;
        riding = world.createTrigger(r);
        for (int i = 0; i < 6; ++i) crates.push_back(crate(i));
    }

    // act() also calls this to replace a destroyed crate, which then starts again from the same
    // pose with the same user id. Crate 0 is the compound body, so its events can name different
    // parts.
    BodyHandle crate(int i) {
        BodyDesc d;
        d.shape = i == 0 ? pair : small;
        d.pose.position = {-12.0f + 5.0f * i, 3.0f + i, 0.0f};
        d.userId = 200 + i;
        return world.createBody(d);
    }

    // One thing a farm does: something driven, placed, switched or replaced.
    void act(Dice& dice, int step) {
        // The cart advances 0.1 m a step from -16 to 15.9 and at step 320 jumps straight back, so
        // the riding volume both glides into the others and leaves them at a distance.
        world.moveKinematic(cart, {{-16.0f + 0.1f * (step % 320), 0.5f, 0.0f}, {1, 0, 0, 0}});
        // The index is used for crates and volumes alike, so there must be at least as many
        // volumes as crates. With six crates, volumes 6 and 7 are not changed by hand.
        const int i = dice.below(static_cast<int>(crates.size()));
        switch (dice.below(12)) {
            case 0:
                // The draws stand in braced lists, which are evaluated left to right, so they come
                // in the same order under every compiler. As plain function arguments they would
                // have no fixed order.
                world.setPose(crates[i], {{dice.between(-16, 16), dice.between(0.5f, 3), dice.between(-4, 4)}, {1, 0, 0, 0}});
                break;
            case 1: world.setLinearVelocity(crates[i], {dice.between(-6, 6), 0.0f, dice.between(-3, 3)}); break;
            case 2: world.setEnabled(crates[i], !world.isEnabled(crates[i])); break;
            case 3: world.setEnabled(volumes[i], !world.isEnabled(volumes[i])); break;
            case 4:
                world.destroyBody(crates[i]);
                // The new handle takes the old slot at once, since later steps go on using every
                // entry of crates.
                crates[i] = crate(i);
                break;
            case 5:
                // A new filter can start or end an overlap without anything moving, so this tries
                // kept overlaps in a way that motion alone would not.
                world.setCollisionFilter(crates[i], dice.below(2) ? CollisionFilter{layers::Default, layers::All}
                                                                  : CollisionFilter{layers::IgnoreRaycast, layers::All});
                break;
            case 6:
                world.setPose(volumes[i], {{dice.between(-16, 16), 1.0f, dice.between(-4, 4)},
                                           glm::angleAxis(dice.between(0, 3), glm::vec3(0, 1, 0))});
                break;
            case 7:
                world.setCollisionFilter(volumes[i], dice.below(2) ? CollisionFilter{layers::Trigger, layers::All & ~layers::Static}
                                                                   : CollisionFilter{layers::Trigger, layers::Vehicle});
                break;
            default: break;  // most steps nothing is done by hand
        }
    }
};

TEST(KeptOverlapsTest, GiveTheSameEventsAsTestingEveryTriggerEveryStep) {
    Farm every(true), kept(false);
    // Each farm has its own dice with the same seed. Sharing one would give the second farm the
    // numbers after the first one's, and the two would part at the first step.
    Dice a(7), b(7);
    size_t changes = 0;
    for (int step = 0; step < 1500; ++step) {
        every.act(a, step);
        kept.act(b, step);
        every.world.step(0.02f);
        kept.world.step(0.02f);
        const std::vector<std::string> expected = eventsOf(every.world);
        // Stops at the first difference, because once the events part, later steps would mostly
        // repeat the failure.
        ASSERT_EQ(eventsOf(kept.world), expected) << "step " << step;
        // Counts enters and exits only; stays would pass the limit below even if hardly anything
        // happened.
        for (const TriggerEvent& e : every.world.triggerEvents()) changes += e.phase != TriggerPhase::Stay;
    }
    EXPECT_GT(changes, 100u) << "the farm was busy enough to test something";
}

TEST(KeptOverlapsTest, AVolumeDestroyedRidingPastOthersEndsEveryPair) {
    Farm every(true), kept(false);
    for (Farm* f : {&every, &kept}) {
        f->world.setPose(f->cart, {{-14, 0.5f, -3}, {1, 0, 0, 0}});  // the riding volume inside the first one
        f->world.step(0.02f);
    }
    ASSERT_EQ(eventsOf(kept.world), eventsOf(every.world));
    // Counts only events between two triggers, so crates or the cart touching a volume do not
    // disturb the expected 2.
    const auto pairs = [](const PhysicsWorld& w, TriggerPhase phase) {
        size_t n = 0;
        for (const TriggerEvent& e : w.triggerEvents()) n += e.phase == phase && std::holds_alternative<TriggerHandle>(e.other);
        return n;
    };
    ASSERT_EQ(pairs(kept.world, TriggerPhase::Enter), 2u) << "each volume hears the other";
    for (Farm* f : {&every, &kept}) {
        // Destroyed between steps, so the next step has to report the exits although one side of
        // the pair is gone.
        f->world.destroyTrigger(f->riding);
        f->world.step(0.02f);
    }
    EXPECT_EQ(eventsOf(kept.world), eventsOf(every.world));
    EXPECT_EQ(pairs(kept.world, TriggerPhase::Exit), 2u);
    // One more step, to show a pair that only one of the farms still holds after the exits.
    for (Farm* f : {&every, &kept}) f->world.step(0.02f);
    EXPECT_EQ(eventsOf(kept.world), eventsOf(every.world));
}

}  // namespace
