/*
 * Turns the registered canvases into flat lists of nodes, and uses those lists both to find what a
 * pointer hits and to draw. A node is added before its children, so reading a list forwards gives
 * the paint order and reading it backwards finds the topmost element. The lists in laid_ are valid
 * only between layout() and recycleLayout(), so input handling, queries and drawing each lay out
 * first. A press is captured until its up or cancel, so later events of that pointer go to the
 * captured control and not to whatever lies under it. Text events go to the one focused field.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiTurn.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace furrow::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine), input_(Input::install(engine)) {
    for (Canvas* c : engine.findComponents<Canvas>())  // those alive before the system came
        if (c->isActiveAndEnabled()) addCanvas(*c);
}

// Adding a canvas twice has no effect; a second entry would have it laid out and drawn twice.
void UiSystem::addCanvas(Canvas& c) {
    for (const auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.emplace_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
    // Also drops references whose canvas has been destroyed.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::install(Engine& engine) {
    if (UiSystem* existing = engine.service<UiSystem>()) return *existing;
    Input::install(engine);  // before us, so its frame start runs first
    auto ui = std::make_shared<UiSystem>(engine);
    engine.addSystem<UiSystem>(ui);
    return engine.setService<UiSystem>(ui);
}

std::optional<TextureId> UiSystem::resolveTexture(std::string_view name) const {
    if (name.empty() || !textures_) return std::nullopt;
    return textures_(name);
}

InputField* UiSystem::focusedField() const { return focus_.get(); }

// focus_ changes before endEdit runs, so a handler called from there that asks for focusedField()
// gets the new field. Asking for the field that already has the focus does nothing, so its edit is
// not restarted.
void UiSystem::setFocus(InputField* field) {
    InputField* old = focus_.get();
    if (old == field) return;
    focus_ = Ref<InputField>(field);
    if (old) old->endEdit();
    if (field) field->focus();
    input_.setTextInputActive(field != nullptr);
}

void UiSystem::connectTo(RenderSystem& render, int order) {
    RenderSystem* rs = &render;  // the engine owns both and drops them together
    setTextureResolver([rs](std::string_view name) { return rs->texture(std::string(name)); });
    setCameraViewport([rs](Object& cameraObject) -> std::optional<Rect> {
        auto* cam = cameraObject.getComponent<Camera>();
        // With no viewport returned, layout() keeps the full screen for that canvas.
        if (!cam || !cam->isActiveAndEnabled()) return std::nullopt;
        return cam->pixelViewport(rs->renderer().frameSize());
    });
    render.addOverlay(
        [this](Renderer& r) {
            // The drawable may have been resized: layout and touches follow it.
            const glm::ivec2 frame = r.frameSize(), known = Platform::screenSize();
            // A frame with a zero side is ignored, so the last usable screen size stays in force.
            if (frame != known && frame.x > 0 && frame.y > 0) {
                const glm::vec4 safe = Platform::safeArea();
                // A safe area equal to the whole old screen is not passed on: after a change from
                // 1080x1920 to 1920x1080 the rectangle 0,0,1080,1920 would no longer mean
                // "everything". Any other safe area is kept as it was.
                const bool whole = safe == glm::vec4(0.0f, 0.0f, float(known.x), float(known.y));
                Platform::setScreen(frame, whole ? std::nullopt : std::optional<glm::vec4>(safe), Platform::refreshRate());
            }
            draw(r);
        },
        order);
}

// ---- layout ----

void UiSystem::layout() {
    recycleLayout();
    // The loop below uses each canvas without a null check, so dead references must go first.
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    const glm::vec2 screen(Platform::screenSize());
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c->isActiveAndEnabled()) continue;
        // A canvas under another active canvas is reached through the outer one's object tree. An
        // entry of its own would draw it twice; its sortOrder therefore has no effect while it is
        // nested.
        bool nested = false;
        for (Object* p = c->object().parent(); p && !nested; p = p->parent())
            if (Canvas* outer = p->getComponent<Canvas>(); outer && outer->isActiveAndEnabled()) nested = true;
        if (nested) continue;
        // Starts as a full-screen overlay, and stays one if a Camera canvas has no active camera.
        // The last value numbers the entries for the sort.
        CanvasEntry e{c, Rect{0, 0, screen.x, screen.y}, true, entries_.size()};
        if (c->renderMode == RenderMode::Camera) {
            Object* cam = c->camera.get();
            if (cam && cam->activeInHierarchy()) {
                e.overlay = false;
                if (cameraViewport_)
                    if (auto v = cameraViewport_(*cam)) e.viewport = *v;
            }
        }
        entries_.push_back(e);
    }
    // Camera canvases first, then by sortOrder; equal ones in the order they came.
    std::sort(entries_.begin(), entries_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        // The kind outranks the number: a camera canvas with sortOrder 10 still comes before an
        // overlay with sortOrder 0.
        if (a.overlay != b.overlay) return !a.overlay;
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        // std::sort does not keep equal elements in place, so the entry number decides ties.
        return a.order < b.order;
    });
    for (const CanvasEntry& e : entries_) {
        LaidCanvas lc{e.canvas, e.viewport, e.overlay, {}};
        // Takes over an emptied node list from an earlier layout together with its capacity.
        if (!nodePool_.empty()) {
            lc.nodes = std::move(nodePool_.back());
            nodePool_.pop_back();
        }
        Canvas& c = *e.canvas;
        const float scale = c.scaleFor(e.viewport.size());
        c.scale_ = scale;
        c.viewport_ = e.viewport;
        // Canvas units are pixels divided by the scale: a 1080x1920 viewport at scale 2 is laid
        // out as 540x960.
        c.size_ = e.viewport.size() / scale;
        const Rect root{0.0f, 0.0f, c.size_.x, c.size_.y};
        layoutObject(lc, c.object(), root, Affine{}, scale, std::nullopt, 1.0f, true, true);
        laid_.push_back(std::move(lc));
    }
}

// The last layout's lists are kept for the next one, so laying out allocates nothing.
void UiSystem::recycleLayout() {
    for (LaidCanvas& lc : laid_) {
        // clear() keeps the capacity, which is what makes the pooled list worth reusing.
        lc.nodes.clear();
        nodePool_.push_back(std::move(lc.nodes));
    }
    laid_.clear();
    entries_.clear();
}

// Lays out one object and then its children. `parentRect` is in the parent's own unturned,
// unscaled units; `parent` maps such points to canvas units with all turns and scales above
// applied. Clip, alpha and the two flags are what the objects above pass down. An inactive object
// ends its whole branch.
void UiSystem::layoutObject(LaidCanvas& lc, Object& o, const Rect& parentRect, const Affine& parent,
                            float canvasScale, std::optional<Rect> clip, float alpha, bool interactable, bool blocks) {
    if (!o.activeInHierarchy()) return;
    // One look at the object's components finds the layout parts.
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    SafeArea* safe = nullptr;
    LayoutGroup* list = nullptr;
    for (const auto& comp : o.components()) {
        Component* c = comp.get();
        const std::uint16_t r = roles_.of(*c);
        // Graphics and controls are dealt with in the second loop, once the rectangle is known.
        if (r & (UiRoles::Graphic | UiRoles::Control)) continue;
        if (!rt && (r & UiRoles::Rect)) rt = static_cast<RectTransform*>(c);
        if (!group && (r & UiRoles::Group)) group = static_cast<CanvasGroup*>(c);
        if (!safe && (r & UiRoles::Safe)) safe = static_cast<SafeArea*>(c);
        if (!list && (r & UiRoles::List)) list = static_cast<LayoutGroup*>(c);
    }
    if (group && group->isActiveAndEnabled()) {
        // Nested groups combine: alpha 0.5 inside 0.5 gives 0.25, and an inner group cannot switch
        // back on what an outer one has switched off.
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        interactable = interactable && group->interactable;
        blocks = blocks && group->blocksPointers;
    }
    const bool isCanvas = &o == &lc.canvas->object();
    // Both calls come before layoutIn, so whatever they change on this object's RectTransform
    // counts in this same pass.
    if (safe && safe->isActiveAndEnabled() && safe->everyLayout) safe->Fit();
    if (list && list->isActiveAndEnabled()) list->arrange(parentRect);
    // The canvas's own object takes the root rectangle as it is, even if it has a RectTransform.
    const Rect local = (rt && !isCanvas) ? rt->layoutIn(parentRect) : parentRect;

    // The object's scale and turn (about the screen's normal) act about its
    // pivot. The rectangle kept is the upright one around the turned centre
    // (its centre moves round the pivots above it, as a wheel's segments
    // orbit); its pictures and text are drawn turned about that centre by the
    // whole turn above and of the object.
    const glm::vec3 s3 = o.transform().localScale();
    // Most UI objects are not turned: no angles to work out for them.
    const bool turned = o.transform().localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float turn = turned ? glm::radians(o.transform().localEulerAngles().z) : 0.0f;
    const float cs = turned ? std::cos(turn) : 1.0f, sn = turned ? std::sin(turn) : 0.0f;
    // Scale is applied first, then the turn; the other order would skew an object with unequal x
    // and y scales.
    const glm::mat2 own = glm::mat2(glm::vec2(cs, sn), glm::vec2(-sn, cs)) * glm::mat2(glm::vec2(s3.x, 0.0f), glm::vec2(0.0f, s3.y));
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 pivotPoint(local.x + pivot.x * local.width, local.y + pivot.y * local.height);
    Affine a;
    a.m = parent.m * own;
    // Chosen so that the pivot lands where the parent alone would put it. With an identity parent,
    // pivot point (100, 50) and scale 2, the offset is (100, 50) - (200, 100) = (-100, -50), and
    // (100, 50) maps to itself.
    a.offset = parent.apply(pivotPoint) - a.m * pivotPoint;
    // The column lengths are the accumulated scales along the object's own axes, free of the turn
    // and never negative.
    const float sx = glm::length(a.m[0]), sy = glm::length(a.m[1]);
    const glm::vec2 centre = a.apply(local.centre());
    const Rect units{centre.x - 0.5f * local.width * sx, centre.y - 0.5f * local.height * sy, local.width * sx,
                     local.height * sy};
    const Rect pixels{lc.viewport.x + units.x * canvasScale, lc.viewport.y + units.y * canvasScale,
                      units.width * canvasScale, units.height * canvasScale};
    // An upright object gets an exact 0, which hit testing and drawing compare against to skip the
    // turning work. The test for x > 0 matters because an axis of (-1, 0) also has y == 0 but is a
    // half turn.
    const float turnDegrees =
        a.m[0].y == 0.0f && a.m[0].x > 0.0f ? 0.0f : glm::degrees(std::atan2(a.m[0].y, a.m[0].x));
    if (rt) {
        rt->rect_ = units;
        rt->screenRect_ = pixels;
        rt->turn_ = turnDegrees;
    }

    bool hittable = false;
    ScrollView* scroll = nullptr;
    for (const auto& comp : o.components()) {
        const std::uint16_t r = roles_.of(*comp);
        if (r & UiRoles::Graphic) {
            auto* g = static_cast<Graphic*>(comp.get());
            g->screenRect_ = pixels;
            if (g->isActiveAndEnabled() && g->raycastTarget) hittable = true;
        } else if (r & UiRoles::Control) {
            auto* c = static_cast<Control*>(comp.get());
            c->screenRect_ = pixels;
            c->scale_ = canvasScale * sx;
            c->groupInteractable_ = interactable;
            // A disabled control still gets its rectangle and group state above, but catches no
            // pointer and places no parts.
            if (!c->isActiveAndEnabled()) continue;
            hittable = true;
            if (r & UiRoles::Selectable)
                if (auto* sel = static_cast<Selectable*>(c); Graphic* t = sel->tintTarget()) t->tint = sel->currentTint();
            if (r & UiRoles::Slider) static_cast<Slider*>(c)->placeParts();
            if (r & UiRoles::Scroll) {
                auto* sv = static_cast<ScrollView*>(c);
                // Like placeParts, this must run before the recursion below, so that the children
                // are laid out at their current positions.
                sv->placeContent(local);
                scroll = sv;
            }
        }
    }
    // Added before the children, which puts them on top. The node carries the clip from above; a
    // scroll view's own clip applies to its children only.
    lc.nodes.push_back(Node{&o, pixels, clip, alpha, canvasScale * sx, hittable && blocks, turnDegrees});

    std::optional<Rect> childClip = clip;
    // Nested views narrow the clip: 0..100 and 50..200 along an axis leave 50..100.
    if (scroll && scroll->clip) childClip = clip ? intersect(*clip, pixels) : pixels;
    // Children may be added or removed by nothing here; iterate by index anyway.
    for (size_t i = 0; i < o.childCount(); ++i)
        layoutObject(lc, *o.child(i), local, a, canvasScale, childClip, alpha, interactable, blocks);
}

// ---- hit testing ----

UiSystem::Hit UiSystem::hitTestLaid(glm::vec2 p, int belowSortOrder) {
    // Searches the current lists from the topmost element down, so layout() must have run.
    // Canvases whose sortOrder is belowSortOrder or higher are left out.
    Hit hit;
    for (auto c = laid_.rbegin(); c != laid_.rend() && !hit.object; ++c) {
        if (c->canvas->sortOrder >= belowSortOrder || !c->viewport.contains(p)) continue;
        for (auto n = c->nodes.rbegin(); n != c->nodes.rend(); ++n) {
            // A turned object is hit where it is drawn: the point turned back into its rectangle.
            const glm::vec2 q = n->turn == 0.0f ? p : UiTurn{n->rect.centre(), n->turn}.undo(p);
            if (!n->hittable || n->rect.empty() || !n->rect.contains(q)) continue;
            // The clip is an upright rectangle in screen pixels, so it is tested with the original
            // point and not the one turned back.
            if (n->clip && !n->clip->contains(p)) continue;
            hit.object = n->object;
            break;
        }
    }
    if (!hit.object) return hit;
    // The nearest control at or above the object that was hit.
    for (Object* o = hit.object; o; o = o->parent()) {
        for (const auto& comp : o->components()) {
            if (!(roles_.of(*comp) & UiRoles::Control)) continue;
            auto* c = static_cast<Control*>(comp.get());
            if (!c->isActiveAndEnabled()) continue;
            // The nearest enabled control settles the matter. If it does not accept pointers it is
            // reported as refused, and the search does not go on to a control further up.
            if (c->acceptsPointer()) hit.control = c;
            else hit.refused = c;
            return hit;
        }
    }
    return hit;
}

UiSystem::Hit UiSystem::hitTest(glm::vec2 screenPosition) {
    layout();
    return hitTestLaid(screenPosition);
}

std::vector<Rect> UiSystem::touchTargetsBelow(int sortOrder) {
    std::vector<Rect> out;
    touchTargetsBelow(sortOrder, out);
    return out;
}

// Lists the visible rectangles of the selectables that a tap could reach on canvases below
// `sortOrder`. Canvases at or above it do not count as covering anything.
void UiSystem::touchTargetsBelow(int sortOrder, std::vector<Rect>& out) {
    layout();
    out.clear();
    for (const LaidCanvas& lc : laid_) {
        if (lc.canvas->sortOrder >= sortOrder) continue;
        for (const Node& n : lc.nodes) {
            // Only the part inside the clip counts: for a button 100 high with 40 showing, the
            // probe below goes to the middle of those 40.
            Rect r = n.clip ? intersect(n.rect, *n.clip) : n.rect;
            if (r.empty()) continue;
            for (const auto& comp : n.object->components()) {
                if (!(roles_.of(*comp) & UiRoles::Control)) continue;
                auto* c = dynamic_cast<Selectable*>(comp.get());  // a scroll view counts by its items
                if (!c || !c->acceptsPointer()) continue;
                // Something on top at the centre makes the hit another control or none, and the
                // target is left out.
                if (hitTestLaid(r.centre(), sortOrder).control == c) out.push_back(r);
                break;
            }
        }
    }
    recycleLayout();
}

bool UiSystem::pointerOnUi(int pointerId) const {
    // While a pointer is down the answer is the one fixed at the press, wherever it has moved
    // since. After the release the last press still answers; a pointer that has never pressed
    // gives false.
    if (auto it = captures_.find(pointerId); it != captures_.end()) return it->second.onUi;
    auto it = lastOnUi_.find(pointerId);
    return it != lastOnUi_.end() && it->second;
}

// ---- routing ----

void UiSystem::processInput() {
    for (const Input::PointerEvent& e : input_.takePointerEvents()) {
        // Laid out again for each event, because the handler of the one before may have changed
        // the scene: a popup opened by one tap must be there to catch the next.
        layout();
        switch (e.type) {
            case Input::PointerEvent::Down: pointerDown(e.id, e.position); break;
            case Input::PointerEvent::Move: pointerMove(e.id, e.position); break;
            case Input::PointerEvent::Up: pointerUp(e.id, e.position); break;
            case Input::PointerEvent::Cancel:
                if (auto it = captures_.find(e.id); it != captures_.end()) {
                    // The reference is copied and the capture erased before the call, so a handler
                    // that changes captures_ cannot upset the iterator.
                    const Ref<Control> c = it->second.control;
                    captures_.erase(it);
                    if (c) c->pointerCancel();
                }
                break;
        }
    }
    for (const Input::TextEvent& t : input_.takeTextEvents()) {
        // Read anew for each event: text after a Submit goes to the field focused by then, or is
        // dropped if there is none.
        InputField* f = focus_.get();
        if (!f) continue;
        switch (t.type) {
            case Input::TextEvent::Insert: f->insert(t.text); break;
            case Input::TextEvent::Backspace: f->backspace(); break;
            case Input::TextEvent::Submit:
            case Input::TextEvent::Cancel: setFocus(nullptr); break;
        }
    }
    recycleLayout();
}

void UiSystem::pointerDown(int id, glm::vec2 p) {
    if (auto old = captures_.find(id); old != captures_.end()) {  // a lost up: let the old press go
        if (Control* c = old->second.control.get()) c->pointerCancel();
        captures_.erase(old);
    }
    Hit hit = hitTestLaid(p);
    // A press anywhere but on the focused field ends the edit before the press itself is
    // delivered.
    if (InputField* f = focus_.get(); f && hit.control != f) {
        setFocus(nullptr);  // ending the edit may change the screen
        layout();
        hit = hitTestLaid(p);
    }
    Capture cap;
    cap.pressPosition = p;
    cap.onUi = hit.object != nullptr;
    lastOnUi_[id] = cap.onUi;
    if (Control* c = hit.control) {
        cap.control = Ref<Control>(c);
        // Remembers the nearest scroll view above that accepts pointers, which may take over the
        // press in pointerMove. A control that keeps its drags gets none, so its press cannot turn
        // into a scroll.
        if (!c->keepsDrag())
            for (Object* o = c->object().parent(); o; o = o->parent())
                if (auto* sv = o->getComponent<ScrollView>(); sv && sv->acceptsPointer()) {
                    cap.scroll = Ref<ScrollView>(sv);
                    break;
                }
        // Stored before the handler runs, so pointerOnUi() already answers for this press inside
        // it.
        captures_[id] = cap;
        c->pointerDown(PointerData{id, p, p, true});
    } else {
        // A press that hit no control is captured too: it keeps its onUi answer until the release,
        // even if it is dragged onto or off the UI.
        captures_[id] = cap;
    }
}

void UiSystem::pointerMove(int id, glm::vec2 p) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    Capture& cap = it->second;
    Control* c = cap.control.get();
    if (!c) return;
    if (!c->acceptsPointer()) {
        c->pointerCancel();
        // The capture itself stays, without a control, so later moves are ignored and
        // pointerOnUi() keeps its answer.
        cap.control.reset();
        return;
    }
    const glm::vec2 moved = p - cap.pressPosition;
    ScrollView* sv = cap.scroll.get();
    // Only movement along an axis the view scrolls counts: a sideways drag in a vertical list
    // leaves the press with the control.
    if (sv && ((sv->horizontal && std::fabs(moved.x) > dragThreshold) ||
               (sv->vertical && std::fabs(moved.y) > dragThreshold))) {
        // The press becomes a scroll: the control lets go without acting.
        c->pointerCancel();
        cap.control = Ref<Control>(sv);
        cap.scroll.reset();
        // The view gets a press at the original position and then a drag to the current one, so
        // the distance covered before the threshold was passed is not lost.
        sv->pointerDown(PointerData{id, cap.pressPosition, cap.pressPosition, true});
        sv->pointerDrag(PointerData{id, p, cap.pressPosition, true});
        return;
    }
    const Hit hit = hitTestLaid(p);
    // The captured control gets the drag even when the pointer has left it; the last value tells
    // it whether the pointer is still over it.
    c->pointerDrag(PointerData{id, p, cap.pressPosition, hit.control == c});
}

void UiSystem::pointerUp(int id, glm::vec2 p) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    // Copied and erased first, so the pointer is already free when the control's handler runs,
    // while lastOnUi_ keeps the answer for code that asks later.
    const Capture cap = it->second;
    captures_.erase(it);
    lastOnUi_[id] = cap.onUi;
    Control* c = cap.control.get();
    if (!c) return;
    if (!c->acceptsPointer()) {
        c->pointerCancel();
        return;
    }
    const Hit hit = hitTestLaid(p);
    // The last value tells the control whether the release happened over it or after sliding off.
    c->pointerUp(PointerData{id, p, cap.pressPosition, hit.control == c});
}

// ---- drawing ----

void UiSystem::draw(Renderer& renderer) {
    layout();
    // Nothing drawn before the last layer that covers the screen would show.
    size_t first = 0;
    for (size_t i = 0; i < laid_.size(); ++i)
        if (laid_[i].canvas->coversBelow) first = i;
    for (size_t i = first; i < laid_.size(); ++i) {
        const LaidCanvas& lc = laid_[i];
        renderer.beginUi(lc.fullScreen ? std::nullopt : std::optional<Rect>(lc.viewport));
        const glm::vec2 origin(lc.viewport.x, lc.viewport.y);
        // Nodes are in screen pixels, the pass in pixels from its viewport's corner: in a viewport
        // starting at x = 960, a node at 1000 is drawn at 40.
        auto toPass = [&](const Rect& r) { return Rect{r.x - origin.x, r.y - origin.y, r.width, r.height}; };
        std::optional<Rect> current;
        bool turned = false;
        for (const Node& n : lc.nodes) {
            // Neighbouring nodes with equal clips share one push. One level is enough, since
            // layout has already intersected nested clips.
            if (n.clip != current) {
                if (current) renderer.popClip();
                if (n.clip) renderer.pushClip(toPass(*n.clip));
                current = n.clip;
            }
            if (n.alpha <= 0.0f) continue;
            // The renderer is told when a node is turned, or when the one drawn before it was and
            // the turn has to be taken off again; a fully upright canvas makes no such call.
            if (n.turn != 0.0f || turned) {
                turned = n.turn != 0.0f;
                renderer.setUiTurn(turned ? std::optional<UiTurn>(UiTurn{toPass(n.rect).centre(), n.turn}) : std::nullopt);
            }
            for (const auto& comp : n.object->components()) {
                if (!(roles_.of(*comp) & UiRoles::Graphic)) continue;
                auto* g = static_cast<Graphic*>(comp.get());
                if (!g->isActiveAndEnabled()) continue;
                g->draw(DrawContext{renderer, *this, toPass(n.rect), n.scale, n.alpha});
            }
        }
        // Clip and turn are undone here so that neither leaks into the next canvas.
        if (current) renderer.popClip();
        if (turned) renderer.setUiTurn(std::nullopt);
    }
    recycleLayout();
}

}  // namespace furrow::ui
