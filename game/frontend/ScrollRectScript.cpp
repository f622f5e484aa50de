#include "game/frontend/ScrollRectScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/util/Ui.h"

namespace furrow::game {

void ScrollRectScript::reflect(Reflector<ScrollRectScript>& r) {
    r.field("scrollRect", &ScrollRectScript::scrollRect)
        .field("buttonDown", &ScrollRectScript::buttonDown)
        .field("buttonUp", &ScrollRectScript::buttonUp)
        .field("speed", &ScrollRectScript::speed)
        .field("tapStep", &ScrollRectScript::tapStep)
        .field("startArrow", &ScrollRectScript::startArrow)
        .field("endArrow", &ScrollRectScript::endArrow);
    r.op("RightUp", &ScrollRectScript::RightUp)
        .op("RightDown", &ScrollRectScript::RightDown)
        .op("LeftUp", &ScrollRectScript::LeftUp)
        .op("LeftDown", &ScrollRectScript::LeftDown);
}

void ScrollRectScript::onStart() {
    if (!scrollRect) scrollRect = Ref<ui::ScrollView>(getComponent<ui::ScrollView>());
}

void ScrollRectScript::RightUp() {
    buttonUp = true;
    moved_ = 0.0f;
    toGo_ = 0.0f;
}

void ScrollRectScript::RightDown() {
    if (buttonUp && moved_ < tapStep) toGo_ = tapStep - moved_;
    buttonUp = false;
}

void ScrollRectScript::LeftUp() {
    buttonDown = true;
    moved_ = 0.0f;
    toGo_ = 0.0f;
}

void ScrollRectScript::LeftDown() {
    if (buttonDown && moved_ < tapStep) toGo_ = -(tapStep - moved_);
    buttonDown = false;
}

// The step is scaled by the frame time, so the list moves as fast on a 30 Hz
// phone as on a 120 Hz one.
void ScrollRectScript::onUpdate() {
    ui::ScrollView* view = scrollRect.get();
    if (!view) return;
    const float step = speed * engine().clock().realFrameTime();
    float delta = 0.0f;
    if (buttonDown) {
        delta = -step;
    } else if (buttonUp) {
        delta = step;
    } else if (toGo_ != 0.0f) {
        delta = toGo_ > 0.0f ? std::min(step, toGo_) : std::max(-step, toGo_);
        toGo_ -= delta;
        if (std::abs(toGo_) < 1e-6f) toGo_ = 0.0f;
    }
    if (delta != 0.0f) {
        const float before = view->normalizedPosition.x;
        view->SetHorizontalPosition(before + delta);
        moved_ += std::abs(view->normalizedPosition.x - before);
        if (view->normalizedPosition.x == before) toGo_ = 0.0f;  // at an end
    }
    showArrows();
}

// Shown only with more to see that way; a list that fits shows neither.
void ScrollRectScript::showArrows() {
    ui::ScrollView* view = scrollRect.get();
    auto* own = getComponent<ui::RectTransform>();
    ui::RectTransform* content = view ? view->content.get() : nullptr;
    if (!view || !own || !content) return;
    // A run that draws only some frames (screenshots) may not have laid the
    // screen out yet: measure a fresh layout rather than nothing.
    if (own->rect().empty())
        if (ui::UiSystem* ui = ui::UiSystem::of(engine())) ui->layout();
    const bool scrolls = content->rect().width > own->rect().width + 1.0f;
    // A list that fits sits in the middle of the view and does not scroll.
    view->horizontal = scrolls;
    if (!scrolls) content->anchoredPosition.x = (own->rect().width - content->rect().width) * 0.5f;
    const float x = view->normalizedPosition.x;
    const bool start = scrolls && x > 0.001f;
    const bool end = scrolls && x < 0.999f;
    if (startArrow && startArrow->activeSelf() != start) setActive(startArrow, start);
    if (endArrow && endArrow->activeSelf() != end) setActive(endArrow, end);
    if (!start) buttonDown = false;
    if (!end) buttonUp = false;
}

}  // namespace furrow::game
