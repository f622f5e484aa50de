#pragma once
// The spin wheel of the main menu. When it starts it lays its segments out
// round its centre (copies of the `drawElements` templates, prefabs tagged
// "SWElement", each with a text child holding its number); SPIN gives the
// wheel a push that friction slows down; once it has stopped, the segment
// nearest the win bar wins its number times 100 coins, paid through the
// wallet together with the time of the win ("LastWatchedTime", which starts
// the SPIN button's cooldown) in one transaction.
//
// Scene names looked up: "SWDebugText" (the message label, when `claimText`
// is not set), "SWButton" (the spin button), "SWWinBar" (the pointer).
//
// The back button (`spinPanelBackBtn`) hides while the wheel turns; after a
// win the pop-up leads out, and after a spin that won nothing it shows again,
// so the player is never kept on the wheel.
//
// The wheel turns `speed.y * rotationSpeed` degrees a frame about the screen's
// normal (anticlockwise), the speed falling by `friction` a second. It counts
// as stopped once its turn, quantised to steps of 1/2000 of the rotation's
// quaternion, is the same 0.4 s apart; a wheel still turning after
// `longestSpin` seconds (no friction) is stopped there, with a log line.
//
//   {"type": "SWManager", "drawElements": ["rewards/wheel_prize_1", ...], "radiusX": 95,
//    "impulse": 15, "variation": 5, "friction": 1.2, "rotationSpeed": 1, "numOfDraws": 2}
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace furrow::game {

class SWManager : public Component {
public:
    int numOfDraws = 2;
    float impulse = 10.0f;
    float friction = 1.0f;
    bool randomImpulse = true;
    float variation = 4.0f;
    bool activate = false;
    glm::vec3 speed{0.0f};
    float rotationSpeed = 10.0f;
    Ref<Object> winner;
    // The centre of the layout in the wheel's own rectangle (its pivot), units.
    glm::vec3 centerPos{0.0f};
    // Prefab names of the segment templates, in layout order; an empty name
    // leaves its place free.
    std::vector<std::string> drawElements;
    Ref<Object> go;
    float radiusX = 100.0f;
    float radiusY = 100.0f;
    bool isCircular = true;
    bool vertical = true;
    // Each copy turned to face out from the centre (its top towards the
    // rim), so the prize at the pointer reads upright; false: laid upright.
    bool faceOutward = false;
    Ref<ui::Text> claimText;
    Ref<Object> spinPanelBackBtn;
    Ref<Object> claimPanel;
    Ref<ui::Text> claimAmountText;  // optional: the win pop-up's amount
    glm::vec3 pointPos{0.0f};
    float timer = 0.0f;
    Ref<ui::Button> SpinButton;
    Ref<Object> SendMessageGO;
    float longestSpin = 30.0f;  // seconds of game time

    // Bound to the spin button.
    void Spin();
    // The back key on the wheel: nothing while it turns (its result is on
    // the way), the win pop-up's COLLECT while that is up, else closes the wheel.
    void Back();

    void onStart() override;
    void onUpdate() override;
    // A wheel hidden while turning (the menu left) spun for nothing: that
    // spin is given back and the wheel stands still.
    void onDisable() override;

    static void reflect(Reflector<SWManager>& r);

private:
    void layOut();
    glm::vec3 pointAt(float angle) const;
    Sequence winnerCheck();
    Sequence untilStill();
    // Finds and pays the winner; false when nothing was paid.
    bool showResult();
    glm::ivec2 quantisedTurn() const;
    Object* closestSegment(Object& winBar) const;
    // Pays the segment's prize; false when it holds none.
    bool award(Object& won);
    void AssignReward(int amount);
    void tellResults(const std::string& name);
    bool spinning_ = false;  // a spin is between its push and its result
};

}  // namespace furrow::game
