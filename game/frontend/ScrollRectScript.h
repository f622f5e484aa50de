#pragma once
// Scroll buttons for a horizontal list (the level buttons of a mode): while
// an arrow is held the scroll view moves towards that end, `speed` of its
// range per second; let go, it eases on to the next place where a whole item
// starts the view, so no item is left cut at an edge. Holding both arrows
// scrolls towards the start. The arrows show only when there is
// more of the list to see in their direction; a list that fits the view
// shows neither, sits in its middle and does not scroll.
//
// Bind each arrow's Button.onPress / onRelease: the right arrow to
// RightUp / RightDown, the left arrow to LeftUp / LeftDown.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Controls.h"

namespace furrow::game {

class ScrollRectScript : public Component {
public:
    Ref<ui::ScrollView> scrollRect;  // the scroll view on this object when not set
    bool buttonDown = false;         // scrolling towards the start
    bool buttonUp = false;           // scrolling towards the end
    float speed = 0.8f;              // share of the range per second
    Ref<Object> startArrow;          // the left arrow
    Ref<Object> endArrow;            // the right arrow

    void onStart() override;
    void onUpdate() override;

    void RightUp();
    void RightDown();
    void LeftUp();
    void LeftDown();

    // Scrolls at once so that item `index` (a child of the content) shows
    // whole, as near the middle of the view as a whole-item place allows.
    void ShowItem(int index);
    // The scroll positions (0..1) at which a whole item starts the view, and
    // the end; just the start when the list fits.
    std::vector<float> stops();

    static void reflect(Reflector<ScrollRectScript>& r);

private:
    ui::ScrollView* view();
    void showArrows();
    void settleTowards(bool forwards);
    bool measure();

    std::optional<float> settleTo_;  // let go of an arrow: the place the list eases onto
};

}  // namespace furrow::game
