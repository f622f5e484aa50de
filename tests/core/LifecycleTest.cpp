// Lifecycle order, activation through the tree, deferred destruction and
// absent references.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace furrow;

namespace {

// Probe components append "label:callback" strings to one global list, and the tests compare that
// list with the expected order after steps such as a frame, an activation or a scene switch.
// take() empties the list as it reads it, so a comparison covers just what happened since the
// previous take(). The list outlives the fixture, which is why SetUp clears it before a test
// begins. Where destruction is tested, Ref handles are read afterwards, since they turn false once
// their target is gone.
std::vector<std::string> g_events;
// Carries the label into the next Probe, because addComponent<Probe>() is called without
// constructor arguments.
std::string g_nextLabel = "?";

class Probe : public Component {
public:
    // Copied during construction, so the label is in place before onCreate records its event, and
    // later probes do not rename this one.
    std::string label = g_nextLabel;
    void note(const char* what) { g_events.push_back(label + ":" + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

// A component that overrides nothing per frame: the engine never calls it per frame.
class Quiet : public Component {};

// The label must be set before addComponent, which on an active object records "create" and
// "enable" before it returns.
Probe& probe(Object& o, std::string label) {
    g_nextLabel = std::move(label);
    return *o.addComponent<Probe>();
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    // std::exchange hands back the recorded events and leaves an empty list behind.
    std::vector<std::string> take() { return std::exchange(g_events, {}); }
    Engine engine;
};

TEST_F(LifecycleTest, CallbacksRunInDocumentedOrder) {
    Object& o = engine.createObject("A");
    probe(o, "a");
    EXPECT_EQ(take(), (std::vector<std::string>{"a:create", "a:enable"}));
    // Start belongs to the first frame, not to addComponent, and comes before that frame's update.
    // The second frame below shows that it is not repeated.
    engine.frame(1.0 / 60);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    engine.frame(1.0 / 60);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:update", "a:late"}));
    engine.destroy(o);
    EXPECT_TRUE(take().empty()) << "destruction waits for the end of the frame";
    // The doomed object still gets its update and late update in this frame; disable and destroy
    // follow them.
    engine.frame(1.0 / 60);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheTreeParentFirst) {
    Object& parent = engine.createObject("P");
    Object& child = engine.createObject("C", &parent);
    // Switched off before the probes are added, so that even their creation has to wait for
    // activation.
    parent.setActive(false);
    probe(parent, "p");
    probe(child, "c");
    EXPECT_TRUE(take().empty()) << "components of an inactive object are not created yet";
    EXPECT_FALSE(child.activeInHierarchy());
    // activeSelf() is the child's own flag, which the parent does not change; activeInHierarchy()
    // also depends on the ancestors.
    EXPECT_TRUE(child.activeSelf());

    parent.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:create", "p:enable", "c:create", "c:enable"}));
    EXPECT_TRUE(child.activeInHierarchy());

    parent.setActive(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:disable", "c:disable"}));
    engine.frame(1.0 / 60);
    EXPECT_TRUE(take().empty()) << "inactive components get no frame callbacks";

    // The child is already dark through its parent, so this records nothing; it changes the
    // child's own flag, which then holds it back when the parent returns. The parent's probe is
    // enabled again but not created again.
    child.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:enable"})) << "an inactive child stays dark";
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsFirstEnabled) {
    Object& o = engine.createObject("A");
    Probe& p = probe(o, "a");
    p.setEnabled(false);
    // Drops the create, enable and disable events of the setup, so the next check sees the frame
    // alone.
    take();
    engine.frame(1.0 / 60);
    EXPECT_TRUE(take().empty());
    p.setEnabled(true);
    engine.frame(1.0 / 60);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, DestroyedThingsReadAsAbsentAfterTheFrame) {
    Object& o = engine.createObject("A");
    Object& child = engine.createObject("B", &o);
    Ref<Object> ref(o), childRef(child);
    // The probe sits on the child, so this handle shows that destroying the parent reaches the
    // components of its descendants too.
    Ref<Probe> comp(&probe(child, "b"));
    engine.destroy(o);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    engine.frame(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(comp);
    EXPECT_EQ(engine.find("/A"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    Object& o = engine.createObject("A");
    Ref<Probe> p(&probe(o, "a"));
    engine.destroy(*p);
    engine.frame(1.0 / 60);
    EXPECT_FALSE(p);
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    // The reference o is still valid here, because the component was destroyed and not its owner.
    EXPECT_TRUE(Ref<Object>(o));
}

TEST_F(LifecycleTest, OnlyOverriddenCallbacksAreListed) {
    // The flags are read from the type alone; no Probe or Quiet is created in this test.
    EXPECT_TRUE(typeInfoOf<Probe>().hasUpdate);
    EXPECT_FALSE(typeInfoOf<Quiet>().hasUpdate);
    EXPECT_FALSE(typeInfoOf<Quiet>().hasFixedUpdate);
}

TEST_F(LifecycleTest, DeactivatingInsideAnUpdateIsSafe) {
    // Static because member functions of a local class cannot use the enclosing function's
    // automatic variables.
    static int updates = 0;
    struct SelfOff : Component {
        void onUpdate() override {
            ++updates;
            // Both calls happen while this object's own update is still running, so the component
            // has to outlive them until onUpdate returns.
            object().setActive(false);
            engine().destroy(object());
        }
    };
    Object& a = engine.createObject("A");
    Ref<SelfOff> s(a.addComponent<SelfOff>());
    engine.frame(1.0 / 60);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(s) << "destroyed at the end of the frame it asked in";
    engine.frame(1.0 / 60);
    EXPECT_EQ(updates, 1);
}

TEST_F(LifecycleTest, ParentingKeepsOrResetsWorldPlacement) {
    Object& a = engine.createObject("A");
    a.transform().setPosition({10, 0, 0});
    Object& b = engine.createObject("B");
    b.transform().setPosition({1, 2, 3});
    // With true the world position is kept and the local one recomputed: 1 - 10 = -9. With false,
    // as for C below, the local position is kept and the world one moves: 10 + 1 = 11.
    b.setParent(&a, true);
    EXPECT_NEAR(b.transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.transform().localPosition().x, -9.0f, 1e-5f);
    Object& c = engine.createObject("C");
    c.transform().setPosition({1, 2, 3});
    c.setParent(&a, false);
    EXPECT_NEAR(c.transform().position().x, 11.0f, 1e-5f);
    EXPECT_EQ(engine.find("/A/C"), &c);
    // The path goes down to C, back up to A and down to B, so ".." is resolved within a lookup.
    EXPECT_EQ(a.findChild("C/../B"), &b);
}

TEST_F(LifecycleTest, LookupByTagSkipsInactiveObjects) {
    Object& a = engine.createObject("A");
    a.setTag("Tractor");
    Object& b = engine.createObject("B");
    b.setTag("Tractor");
    b.setActive(false);
    EXPECT_EQ(engine.findAllWithTag("Tractor").size(), 1u);
    EXPECT_EQ(engine.findWithTag("Tractor"), &a);
}

TEST_F(LifecycleTest, KeptObjectsSurviveASceneSwitch) {
    Object& kept = engine.createObject("Keeper");
    probe(kept, "k");
    engine.keepAcrossScenes(kept);
    Object& gone = engine.createObject("Gone");
    probe(gone, "g");
    take();
    // The old scene's objects are disabled and destroyed within this call, without a frame in
    // between. The kept probe records nothing at all, so it is not even switched off and on.
    engine.switchScene(engine.makeScene("Next", 1));
    EXPECT_EQ(take(), (std::vector<std::string>{"g:disable", "g:destroy"}));
    EXPECT_NE(engine.find("/Keeper"), nullptr);
    EXPECT_EQ(engine.activeScene().name(), "Next");
}

}  // namespace
