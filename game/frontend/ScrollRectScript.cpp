#include "game/frontend/ScrollRectScript.h"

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

void ScrollRectScript::RightUp() { buttonUp = true; }
void ScrollRectScript::RightDown() { buttonUp = false; }
void ScrollRectScript::LeftUp() { buttonDown = true; }
void ScrollRectScript::LeftDown() { buttonDown = false; }

// The step is scaled by the frame time, so the list moves as fast on a 30 Hz
// phone as on a 120 Hz one.
void ScrollRectScript::onUpdate() {
    ui::ScrollView* view = scrollRect.get();
    if (!view) return;
    const float step = speed * engine().clock().realFrameTime();
    if (buttonDown) view->SetHorizontalPosition(view->normalizedPosition.x - step);
    else if (buttonUp) view->SetHorizontalPosition(view->normalizedPosition.x + step);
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
