#pragma once
// Small farm pieces for physics tests: ground, volumes, boxes, and a log of
// the trigger calls every party receives.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace furrow::testing {

// Records "who:phase:otherTag" for each trigger call on its object.
class TriggerLog : public Component {
public:
    static inline std::vector<std::string>* sink = nullptr;
    std::string who;
    void onTriggerEnter(Collider& c) override { note("enter", c); }
    void onTriggerStay(Collider& c) override { note("stay", c); }
    void onTriggerExit(Collider& c) override { note("exit", c); }

private:
    void note(const char* phase, Collider& c) {
        if (sink) sink->push_back(who + ":" + phase + ":" + c.object().tag());
    }
};

class PhysicsScene {
public:
    PhysicsScene() : physics(PhysicsSystem::install(engine)) { TriggerLog::sink = &log; }
    ~PhysicsScene() { TriggerLog::sink = nullptr; }

    // Flat ground at height 0: a terrain of two triangles, as level ground is built.
    Object& ground(float size = 200.0f) {
        Object& g = engine.createObject("Ground");
        g.setTag("Ground");
        g.addComponent<TerrainCollider>()->setHeights(2, 2, size, {0, 0, 0, 0});
        return g;
    }
    Object& volume(const std::string& name, const std::string& tag, glm::vec3 at, glm::vec3 size) {
        Object& v = engine.createObject(name);
        v.setTag(tag);
        v.transform().setPosition(at);
        auto* box = v.addComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        logOn(v, name);
        return v;
    }
    Object& box(const std::string& name, const std::string& tag, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f),
                float mass = 1.0f, bool gravity = true) {
        Object& b = engine.createObject(name);
        b.setTag(tag);
        b.transform().setPosition(at);
        b.addComponent<BoxCollider>()->size = size;
        auto* rb = b.addComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        return b;
    }
    TriggerLog& logOn(Object& o, const std::string& who) {
        auto* l = o.addComponent<TriggerLog>();
        l->who = who;
        return *l;
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    // Calls of one phase only, in order.
    std::vector<std::string> taken(const std::string& phase) {
        std::vector<std::string> out;
        for (auto& s : take())
            if (s.find(":" + phase + ":") != std::string::npos) out.push_back(s);
        return out;
    }
    // One physics step per frame.
    void steps(int n) { engine.runFrames(n, Clock::kFixedStep); }

    Engine engine;
    PhysicsSystem& physics;
    std::vector<std::string> log;
};

}  // namespace furrow::testing
