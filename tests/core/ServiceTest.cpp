// The one lookup for services: owned by the engine, or provided by a live
// component that implements the interface, first provider first.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace furrow;

namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual int greet() const = 0;
};

// Component is not the first base on purpose: the lookup must find the
// interface inside, wherever it sits.
class Provider : public Greeter, public Component {
public:
    int id = 0;
    int greet() const override { return id; }
    static void reflect(Reflector<Provider>&) {}
};

struct Settings {
    int value = 7;
};

TEST(ServiceTest, AProvidedServiceLivesAsLongAsItsComponent) {
    Engine engine;
    EXPECT_EQ(engine.service<Greeter>(), nullptr);
    Object& o = engine.createObject("Provider");
    auto* p = o.addComponent<Provider>();
    p->id = 1;
    EXPECT_TRUE(engine.provide<Greeter>(*p));
    ASSERT_NE(engine.service<Greeter>(), nullptr);
    EXPECT_EQ(engine.service<Greeter>()->greet(), 1);
    EXPECT_EQ(findService<Greeter>(), engine.service<Greeter>());
    engine.destroy(o);
    engine.runFrames(1);
    EXPECT_EQ(engine.service<Greeter>(), nullptr);
}

TEST(ServiceTest, TheFirstLiveProviderKeepsThePlace) {
    Engine engine;
    auto* first = engine.createObject("First").addComponent<Provider>();
    auto* second = engine.createObject("Second").addComponent<Provider>();
    first->id = 1;
    second->id = 2;
    EXPECT_TRUE(engine.provide<Greeter>(*first));
    EXPECT_TRUE(engine.provide<Greeter>(*first)) << "providing again is harmless";
    EXPECT_FALSE(engine.provide<Greeter>(*second));
    EXPECT_EQ(engine.service<Greeter>()->greet(), 1);
    engine.destroy(first->object());
    engine.runFrames(1);
    EXPECT_TRUE(engine.provide<Greeter>(*second)) << "the place is free once its provider is gone";
    EXPECT_EQ(engine.service<Greeter>()->greet(), 2);
}

TEST(ServiceTest, OwnedServicesAreFoundTheSameWay) {
    Engine engine;
    engine.setService(std::make_shared<Settings>());
    ASSERT_NE(engine.service<Settings>(), nullptr);
    EXPECT_EQ(engine.service<Settings>()->value, 7);
}

}  // namespace
