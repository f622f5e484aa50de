// Cost of the UI each frame: laying out and drawing a menu screen of many
// buttons with labels, and routing one tap through it (a fresh layout and a
// hit test), on a NullRenderer.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiSystem.h"

using namespace furrow;

namespace {

// A grid of level buttons inside a scrolled list, like the level selection.
void buildMenu(Engine& engine, int buttons) {
    // Builds the tree Canvas, List, Content, then one button per level with a stretched label
    // inside. Parents come first because each child is created under an existing object.
    Object& root = engine.createObject("Canvas");
    root.addComponent<ui::Canvas>()->matchWidthOrHeight = 1.0f;
    Object& view = engine.createObject("List", &root);
    auto* vrt = view.addComponent<ui::RectTransform>();
    vrt->stretch();
    view.addComponent<ui::Image>();
    auto* sv = view.addComponent<ui::ScrollView>();
    Object& content = engine.createObject("Content", &view);
    auto* crt = content.addComponent<ui::RectTransform>();
    // Anchors at x 0 and y 0 to 1 tie the content to the left edge over the full height. With
    // pivot x at 0, added width extends to the right.
    crt->anchorMin = {0, 0};
    crt->anchorMax = {0, 1};
    crt->pivot = {0, 0.5f};
    crt->sizeDelta = {0, 0};
    auto* lg = content.addComponent<ui::LayoutGroup>();
    lg->spacing = 10;
    // The scroll view refers to its content explicitly, so this has to follow the creation of the
    // content's transform.
    sv->content = Ref<ui::RectTransform>(crt);
    for (int i = 0; i < buttons; ++i) {
        Object& b = engine.createObject("Level" + std::to_string(i), &content);
        b.addComponent<ui::RectTransform>()->sizeDelta = {160, 160};
        auto* img = b.addComponent<ui::Image>();
        img->panel = true;
        b.addComponent<ui::Button>();
        Object& label = engine.createObject("Label", &b);
        label.addComponent<ui::RectTransform>()->stretch();
        // Labels count from 1 while object names count from 0: Level0 shows "1".
        label.addComponent<ui::Text>()->text = std::to_string(i + 1);
    }
}

void UiLayoutAndDraw(benchmark::State& state) {
    // The screen size is static state shared by the whole process, so it is set before the UI is
    // built and put back to 1280 x 720 at the end.
    Platform::setScreen({2340, 1080});
    Engine engine;
    ui::UiSystem& ui = ui::UiSystem::install(engine);
    buildMenu(engine, static_cast<int>(state.range(0)));
    NullRenderer renderer({2340, 1080});
    for (auto _ : state) {
        // Calls the UI's draw directly between begin and end, so no engine frame is included in
        // the time.
        renderer.beginFrame(colours::black);
        ui.draw(renderer);
        renderer.endFrame();
    }
    // Counts buttons, so the rates for 50 and 500 show how the cost per button scales.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Platform::setScreen({1280, 720});
}
BENCHMARK(UiLayoutAndDraw)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void UiTapRouting(benchmark::State& state) {
    Platform::setScreen({2340, 1080});
    Engine engine;
    ui::UiSystem& ui = ui::UiSystem::install(engine);
    buildMenu(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Press and release land on the same point, at half the 1080 height, and both are sent
        // before processInput, so one pass handles the complete tap.
        ui.input().pointerDown(1, {100, 540});
        ui.input().pointerUp(1, {100, 540});
        ui.processInput();
    }
    // Counts taps whatever the number of buttons, unlike the drawing benchmark.
    state.SetItemsProcessed(state.iterations());
    Platform::setScreen({1280, 720});
}
BENCHMARK(UiTapRouting)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
