#pragma once
// Shared set-up for the UI tests: an engine with the UI system, a screen of a
// chosen size, a NullRenderer recording the UI passes, builders for UI
// objects and a component whose operations record how they were called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace furrow::test {

// Operations a UI binding can reach; every call is written down as "Op(arg)".
class Recorder : public Component {
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit()"); }
    void Count(int n) { calls.push_back("Count(" + std::to_string(n) + ")"); }
    void Ratio(float f) { calls.push_back("Ratio(" + Value(f).toString() + ")"); }
    void Flag(bool b) { calls.push_back(std::string("Flag(") + (b ? "true" : "false") + ")"); }
    void Name(std::string s) { calls.push_back("Name(" + s + ")"); }
    static void reflect(Reflector<Recorder>& r) {
        r.op("Hit", &Recorder::Hit).op("Count", &Recorder::Count).op("Ratio", &Recorder::Ratio)
         .op("Flag", &Recorder::Flag).op("Name", &Recorder::Name);
    }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        ui::registerUiTypes();
        TypeRegistry::global().add<Recorder>();
        Platform::setScreen({1280, 720});
    }
    ~UiTest() override { Platform::setScreen({1280, 720}); }

    void screen(glm::ivec2 size, std::optional<glm::vec4> safe = std::nullopt) {
        Platform::setScreen(size, safe);
        renderer.setFrameSize(size);
    }

    ui::Canvas& canvas(std::string name = "Canvas") {
        Object& o = engine.createObject(std::move(name));
        return *o.addComponent<ui::Canvas>();
    }

    // An object with a RectTransform (and an Image unless told otherwise).
    Object& node(Object& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pos,
                 glm::vec2 size, bool image = true, glm::vec2 pivot = {0.5f, 0.5f}) {
        Object& o = engine.createObject(std::move(name), &parent);
        auto* rt = o.addComponent<ui::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        rt->pivot = pivot;
        if (image) o.addComponent<ui::Image>();
        return o;
    }
    // A centred box of `size` at `pos` from the parent's centre.
    Object& box(Object& parent, std::string name, glm::vec2 pos, glm::vec2 size, bool image = true) {
        return node(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size, image);
    }

    ui::Button& button(Object& parent, std::string name, glm::vec2 pos, glm::vec2 size = {200, 80}) {
        Object& o = box(parent, std::move(name), pos, size);
        return *o.addComponent<ui::Button>();
    }

    Recorder& recorder() {
        if (!recorder_) recorder_ = Ref<Recorder>(engine.createObject("Recorder").addComponent<Recorder>());
        return *recorder_;
    }
    ui::UiCall callTo(std::string op, ui::CallArg arg = ui::CallArg::Auto, std::string value = {}) {
        ui::UiCall c;
        c.target = Ref<Object>(recorder().object());
        c.component = "Recorder";
        c.op = std::move(op);
        c.arg = arg;
        c.value = std::move(value);
        return c;
    }

    // A finger going down and up at p, routed at once.
    void tap(glm::vec2 p, int id = 1) {
        input.pointerDown(id, p);
        input.pointerUp(id, p);
        ui.processInput();
    }

    const FrameRecord& drawFrame() {
        renderer.beginFrame(colours::black);
        ui.draw(renderer);
        renderer.endFrame();
        return renderer.lastFrame();
    }

    Engine engine;
    ui::UiSystem& ui = ui::UiSystem::install(engine);
    Input& input = ui.input();
    NullRenderer renderer{{1280, 720}};
    Ref<Recorder> recorder_;
};

inline void expectRect(const Rect& r, float x, float y, float w, float h, float eps = 0.01f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}

}  // namespace furrow::test
