#pragma once
// The UI system: lays out every Canvas for the current screen, hands pointer
// and text input to the controls, and draws each canvas as a UI pass.
//
//   UiSystem& ui = UiSystem::install(engine);   // also installs Input
//   ui.connectTo(renderSystem);                 // drawn after the cameras, pictures
//                                               // and camera viewports from it
// Layout and touches read the screen size and safe area from the Platform;
// once connected, a renderer frame of another size updates it (a resized
// window). The window loop keeps Input::setWindowMetrics up to date.
//
// Scene data only places Canvas, RectTransform, Image, Text and the controls
// (see Canvas.h, Graphics.h, Controls.h); nothing there talks to this class.
//
// Input arrives from the Input system: at the start of every frame (and
// whenever processInput() is called, as the scripted UI helpers do) the
// pointer events since the last look are routed one by one, each against a
// fresh layout, so a click that opens a panel is seen by the next event.
// Screen size and safe area come from the Platform.
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Handles.h"
#include "engine/render/Rect.h"
#include "engine/ui/UiRoles.h"

namespace furrow {
class Input;
class Renderer;
class RenderSystem;
}  // namespace furrow

namespace furrow::ui {

class Canvas;
class Control;
class InputField;
class ScrollView;

class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // Adds the UI system (and the Input system, first, if missing) to the
    // engine as a system and a service, or returns the one already there.
    static UiSystem& install(Engine& engine);
    static UiSystem* of(const Engine& engine) { return engine.service<UiSystem>(); }

    Engine& engine() const { return engine_; }
    Input& input() const { return input_; }

    // Routes the pointer and text events that arrived since the last call.
    void processInput();
    // Lays out every canvas now (rectangles of RectTransforms, controls and
    // graphics then read as of this moment). Drawing and routing do it themselves.
    void layout();
    // Draws every active canvas: camera canvases first, then overlays, each
    // group by sortOrder; one UI pass per canvas.
    void draw(Renderer& renderer);
    // Draws as an overlay of the render system (after every camera, at
    // `order` among its overlays), takes pictures from its texture library and
    // camera viewports from the Camera components canvases name.
    void connectTo(RenderSystem& render, int order = 100);

    struct Hit {
        Object* object = nullptr;    // the top-most object catching pointers there; null: none
        Control* control = nullptr;  // the control that receives it; null: none (or it is refused)
        Control* refused = nullptr;  // a control that was hit but takes no pointers (not interactable)
    };
    // What a pointer going down at this screen position would reach (lays out first).
    Hit hitTest(glm::vec2 screenPosition);
    // The screen rectangles (pixels) of the controls a player can tap now on
    // the layers below `sortOrder`: active, interactable and not covered by
    // anything at their centre. Scroll views count by their items, not as a
    // whole. What a banner drawn above them must keep clear of.
    std::vector<Rect> touchTargetsBelow(int sortOrder);
    // The same into `out` (cleared first), keeping its storage from frame to frame.
    void touchTargetsBelow(int sortOrder, std::vector<Rect>& out);
    // The pointer went down on the UI (not on the 3D world), for camera drags.
    bool pointerOnUi(int pointerId) const;

    // Pictures named in scene data become textures through this (the render
    // system supplies it); without one, images draw untextured.
    using TextureResolver = std::function<std::optional<TextureId>(std::string_view name)>;
    void setTextureResolver(TextureResolver r) { textures_ = std::move(r); }
    std::optional<TextureId> resolveTexture(std::string_view name) const;
    // The pixel viewport of a camera object, for canvases drawn through a camera.
    using CameraViewport = std::function<std::optional<Rect>(Object& camera)>;
    void setCameraViewport(CameraViewport v) { cameraViewport_ = std::move(v); }

    // Canvases register themselves while enabled.
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);

    // The input field being edited, if any.
    InputField* focusedField() const;
    void setFocus(InputField* field);

    // Pixels a pointer must travel along a scroll view's direction before a
    // press inside it becomes a scroll.
    float dragThreshold = 12.0f;

    void frameStart() override { processInput(); }
    void frameEnd() override { recycleLayout(); }

private:
    struct Node {
        Object* object;
        Rect rect;                  // screen pixels
        std::optional<Rect> clip;   // screen pixels
        float alpha;
        float scale;                // pixels per unit
        bool hittable;
        float turn;                 // degrees the object is drawn turned about its rect's centre
    };
    struct LaidCanvas {
        Canvas* canvas;
        Rect viewport;              // pixels
        bool fullScreen;            // drawn as an overlay
        std::vector<Node> nodes;    // in drawing order
    };
    // Canvas units of a node from its parent's layout units: scale and turn
    // (columns are the images of the x and y axes), then offset.
    struct Affine {
        glm::mat2 m{1.0f};
        glm::vec2 offset{0.0f};
        glm::vec2 apply(glm::vec2 p) const { return m * p + offset; }
    };
    struct Capture {
        Ref<Control> control;
        glm::vec2 pressPosition{0.0f};
        Ref<ScrollView> scroll;  // takes over when the press turns into a drag
        bool onUi = false;
    };

    struct CanvasEntry {
        Canvas* canvas;
        Rect viewport;
        bool overlay;
        size_t order;  // as it came, for equal sort orders
    };

    void recycleLayout();
    void layoutObject(LaidCanvas& lc, Object& o, const Rect& parentRect, const Affine& parent, float canvasScale,
                      std::optional<Rect> clip, float alpha, bool interactable, bool blocks);
    Hit hitTestLaid(glm::vec2 p, int belowSortOrder = std::numeric_limits<int>::max());
    void pointerDown(int id, glm::vec2 p);
    void pointerMove(int id, glm::vec2 p);
    void pointerUp(int id, glm::vec2 p);

    Engine& engine_;
    Input& input_;
    std::vector<Ref<Canvas>> canvases_;  // enabled ones, in the order they came
    std::vector<LaidCanvas> laid_;  // valid only inside one call; rebuilt by layout()
    std::vector<std::vector<Node>> nodePool_;  // emptied node lists of earlier layouts, for reuse
    std::vector<CanvasEntry> entries_;         // scratch of layout()
    std::map<int, Capture> captures_;
    std::map<int, bool> lastOnUi_;
    Ref<InputField> focus_;
    TextureResolver textures_;
    CameraViewport cameraViewport_;
    UiRoles roles_;
};

}  // namespace furrow::ui
