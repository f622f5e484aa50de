// Signals whose listeners die with their owner: who is called, in which order,
// and what a listener may do while an emission runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "tests/platform/LogCapture.h"

using namespace furrow;

namespace {

// Keeps each value it was sent, so a test can check both the calls and their order.
class Label : public Component {
public:
    std::vector<int> shown;
    void show(int coins) { shown.push_back(coins); }
    static void reflect(Reflector<Label>&) {}
};

// Members are destroyed in reverse order, so the signal goes before the engine and the components
// that listen to it.
struct SignalTest : ::testing::Test {
    Engine engine;
    Signal<int> coins;
    // Makes a new object on each call, so two labels are two separate owners.
    Label& label(const char* name) { return *engine.createObject(name).addComponent<Label>(); }
};

TEST_F(SignalTest, ListenersGetTheTypedPayloadInTheOrderTheyConnected) {
    std::vector<std::string> order;
    Label& a = label("A");
    coins.connect(a, &Label::show);
    // The lambda is tied to the owner in the same way as a method, although it never touches that
    // component.
    coins.connect(a, [&](int c) { order.push_back("lambda " + std::to_string(c)); });
    Signal<const std::string&, float> named;
    std::string got;
    named.connect(a, [&](const std::string& s, float f) { got = s + std::to_string(static_cast<int>(f)); });
    coins.emit(120);
    named.emit("level ", 3.0f);
    EXPECT_EQ(a.shown, std::vector<int>{120});
    EXPECT_EQ(order, std::vector<std::string>{"lambda 120"});
    EXPECT_EQ(got, "level 3");
}

TEST_F(SignalTest, AListenerWhoseOwnerIsGoneIsNeverCalledAndItsSlotIsDropped) {
    Label& stays = label("Stays");
    Label& goes = label("Goes");
    int lambdaCalls = 0;
    coins.connect(stays, &Label::show);
    const Connection method = coins.connect(goes, &Label::show);
    const Connection lambda = coins.connect(goes, [&](int) { ++lambdaCalls; });
    EXPECT_EQ(coins.listenerCount(), 3u);
    engine.destroy(goes.object());
    // The destruction is given a frame to take effect before the slots are counted.
    engine.runFrames(1);
    // Both slots of the dead owner are gone from the count with no emission in between.
    EXPECT_EQ(coins.listenerCount(), 1u);
    EXPECT_FALSE(method.connected());
    EXPECT_FALSE(lambda.connected());
    coins.emit(5);  // would touch freed memory if the dead slots were called
    EXPECT_EQ(stays.shown, std::vector<int>{5});
    EXPECT_EQ(lambdaCalls, 0);
}

TEST_F(SignalTest, ASlotConnectedDuringAnEmissionWaitsForTheNextOne) {
    Label& a = label("A");
    Label& late = label("Late");
    bool connected = false;
    coins.connect(a, [&](int) {
        // The flag adds the listener only once, during the first emission.
        if (!connected) coins.connect(late, &Label::show);
        connected = true;
    });
    coins.emit(1);
    EXPECT_TRUE(late.shown.empty());
    coins.emit(2);
    EXPECT_EQ(late.shown, std::vector<int>{2});
}

TEST_F(SignalTest, ASlotDisconnectedDuringAnEmissionIsNotCalledAfterwards) {
    Label& first = label("First");
    Label& second = label("Second");
    // Declared before the first listener because that listener captures it by reference; it is
    // filled in only once the second slot exists. The order of connecting matters too: the
    // disconnecting listener has to run first.
    Connection secondSlot;
    coins.connect(first, [&](int) { secondSlot.disconnect(); });
    secondSlot = coins.connect(second, &Label::show);
    coins.emit(1);
    // The second emission disconnects a slot that is already gone, which must do no harm.
    coins.emit(2);
    EXPECT_TRUE(second.shown.empty());
    EXPECT_EQ(coins.listenerCount(), 1u);
}

TEST_F(SignalTest, AListenerMayDisconnectItsOwnerOrEmitAgain) {
    Label& a = label("A");
    Label& b = label("B");
    coins.connect(a, [&](int c) {
        // The check on 1 ends the recursion: the nested emission calls this same listener with 2,
        // which emits nothing further.
        if (c == 1) coins.emit(2);  // nested: every listener sees 2 before the rest see 1
    });
    coins.connect(b, &Label::show);
    coins.emit(1);
    EXPECT_EQ(b.shown, (std::vector<int>{2, 1}));
    // Disconnects by owner, with no Connection kept from when the slot was made.
    coins.disconnect(b);
    coins.emit(3);
    EXPECT_EQ(b.shown, (std::vector<int>{2, 1}));
}

TEST_F(SignalTest, AListenerMayDestroyTheSignalItself) {
    auto owned = std::make_unique<Signal<int>>();
    Label& after = label("After");
    // The signal is destroyed from inside its own emit, while the lambda stored for it is still
    // running. After that, neither the emission nor the handle may touch the signal again.
    ScopedConnection kill = owned->connectScoped([&](int) { owned.reset(); });
    owned->connect(after, &Label::show);
    owned->emit(9);
    EXPECT_FALSE(owned);
    EXPECT_TRUE(after.shown.empty()) << "nothing is called once the signal is gone";
    EXPECT_FALSE(kill.connected());
}

TEST_F(SignalTest, AScopedConnectionListensUntilItIsDestroyed) {
    std::vector<int> got;
    {
        ScopedConnection c = coins.connectScoped([&](int v) { got.push_back(v); });
        coins.emit(1);
        ScopedConnection moved = std::move(c);
        EXPECT_TRUE(moved.connected());
        // The moved-from handle is empty, so only the new one ends the connection at the close of
        // the scope.
        EXPECT_FALSE(c.connected());
        coins.emit(2);
    }
    coins.emit(3);
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    EXPECT_EQ(coins.listenerCount(), 0u);
}

TEST_F(SignalTest, AnEmissionFromAnotherThreadReachesNobody) {
    test::LogCapture logs;
    Label& a = label("A");
    coins.connect(a, &Label::show);
    // The join comes before the checks, so reading the results cannot race with the other thread.
    std::thread([&] { coins.emit(7); }).join();
    EXPECT_TRUE(a.shown.empty());
    EXPECT_EQ(logs.errors().size(), 1u);
}

TEST(BoundCallTest, RunsOnlyWhileItsOwnerLives) {
    Engine engine;
    Object& o = engine.createObject("Owner");
    auto* label = o.addComponent<Label>();
    // Ties a single call to its owner without a signal; the result of calling it tells whether it
    // ran.
    BoundCall<int> call(*label, &Label::show);
    EXPECT_TRUE(call(4));
    engine.destroy(o);
    engine.runFrames(1);
    EXPECT_FALSE(call.valid());
    EXPECT_FALSE(call(5));
    EXPECT_FALSE(BoundCall<>()()) << "an empty call is safe to run";
}

}  // namespace
