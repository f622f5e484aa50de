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
        .field("startArrow", &ScrollRectScript::startArrow)
        .field("endArrow", &ScrollRectScript::endArrow);
    r.op("RightUp", &ScrollRectScript::RightUp)
        .op("RightDown", &ScrollRectScript::RightDown)
        .op("LeftUp", &ScrollRectScript::LeftUp)
        .op("LeftDown", &ScrollRectScript::LeftDown)
        .op("ShowItem", &ScrollRectScript::ShowItem);
}

void ScrollRectScript::onStart() { view(); }

// The scroll view, found on this object when the scene names none (also
// before the first frame: a panel can ask to show an item as it opens).
ui::ScrollView* ScrollRectScript::view() {
    if (!scrollRect) scrollRect = Ref<ui::ScrollView>(getComponent<ui::ScrollView>());
    return scrollRect.get();
}

void ScrollRectScript::RightUp() {
    buttonUp = true;
    settleTo_.reset();
}
void ScrollRectScript::RightDown() {
    buttonUp = false;
    settleTowards(true);
}
void ScrollRectScript::LeftUp() {
    buttonDown = true;
    settleTo_.reset();
}
void ScrollRectScript::LeftDown() {
    buttonDown = false;
    settleTowards(false);
}

// A run that draws only some frames (screenshots) may not have laid the
// screen out yet: measure a fresh layout rather than nothing.
bool ScrollRectScript::measure() {
    auto* own = getComponent<ui::RectTransform>();
    ui::ScrollView* list = view();
    if (!own || !list || !list->content) return false;
    if (own->rect().empty())
        if (ui::UiSystem* ui = ui::UiSystem::of(engine())) ui->layout();
    return !own->rect().empty();
}

std::vector<float> ScrollRectScript::stops() {
    std::vector<float> out{0.0f};
    if (!measure()) return out;
    const ui::RectTransform& content = *scrollRect->content;
    const float range = content.rect().width - getComponent<ui::RectTransform>()->rect().width;
    if (range <= 1.0f) return out;
    const auto* layout = content.getComponent<ui::LayoutGroup>();
    const float pad = layout ? layout->padding.x : 0.0f;
    for (const auto& child : content.object().children()) {
        const auto* item = child->getComponent<ui::RectTransform>();
        if (!item || !child->activeSelf()) continue;
        const float at = std::clamp((item->rect().x - content.rect().x - pad) / range, 0.0f, 1.0f);
        if (at > out.back() + 1e-4f) out.push_back(at);
    }
    if (out.back() < 1.0f - 1e-4f) out.push_back(1.0f);
    return out;
}

// On to the next whole-item place the way the list was going.
void ScrollRectScript::settleTowards(bool forwards) {
    ui::ScrollView* list = view();
    if (!list) return;
    const float x = list->normalizedPosition.x;
    const std::vector<float> at = stops();
    settleTo_.reset();
    if (forwards) {
        auto it = std::find_if(at.begin(), at.end(), [x](float s) { return s >= x - 1e-4f; });
        if (it != at.end()) settleTo_ = *it;
    } else {
        auto it = std::find_if(at.rbegin(), at.rend(), [x](float s) { return s <= x + 1e-4f; });
        if (it != at.rend()) settleTo_ = *it;
    }
}

void ScrollRectScript::ShowItem(int index) {
    ui::ScrollView* list = view();
    if (!list || !measure()) return;
    const ui::RectTransform& content = *list->content;
    const float width = getComponent<ui::RectTransform>()->rect().width;
    const float range = content.rect().width - width;
    const auto& children = content.object().children();
    if (range <= 1.0f || index < 0 || static_cast<size_t>(index) >= children.size()) return;
    const auto* item = children[static_cast<size_t>(index)]->getComponent<ui::RectTransform>();
    if (!item) return;
    const float left = item->rect().x - content.rect().x, right = left + item->rect().width;
    std::optional<float> best;
    float bestOff = 0.0f;
    for (float s : stops()) {
        const float shift = s * range;
        if (left - shift < 0.0f || right - shift > width) continue;  // not whole there
        const float off = std::fabs((left + right) * 0.5f - shift - width * 0.5f);
        if (!best || off < bestOff) {
            best = s;
            bestOff = off;
        }
    }
    if (best) list->SetHorizontalPosition(*best);
    settleTo_.reset();
}

// The step is scaled by the frame time, so the list moves as fast on a 30 Hz
// phone as on a 120 Hz one.
void ScrollRectScript::onUpdate() {
    ui::ScrollView* view = scrollRect.get();
    if (!view) return;
    const float step = speed * engine().clock().realFrameTime();
    const float x = view->normalizedPosition.x;
    if (buttonDown) view->SetHorizontalPosition(x - step);
    else if (buttonUp) view->SetHorizontalPosition(x + step);
    else if (settleTo_) {
        view->SetHorizontalPosition(std::fabs(*settleTo_ - x) <= step ? *settleTo_ : x + std::copysign(step, *settleTo_ - x));
        if (view->normalizedPosition.x == *settleTo_) settleTo_.reset();
    }
    showArrows();
}

// Shown only with more to see that way; a list that fits shows neither.
void ScrollRectScript::showArrows() {
    ui::ScrollView* view = scrollRect.get();
    auto* own = getComponent<ui::RectTransform>();
    ui::RectTransform* content = view ? view->content.get() : nullptr;
    if (!view || !own || !content) return;
    measure();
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
