#pragma once
// The level's countdown: minutes and seconds on screen, red in the last ten
// seconds; at the end a revive offer whose ring fills in 5 s of game time.
// A revive adds bonus time; a full ring fails the level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class TimerScript : public Component {
public:
    bool stopTimer = true;
    bool stopSpinner = true;
    float time = 1200.0f;
    float timeToBeAlotedAfterRewardedVideo = 30.0f;
    Ref<Text> timerText;
    Ref<Image> spinnerImage;
    Ref<Object> rewardedAd;
    Ref<Object> timeBar;

    void onStart() override;
    void onLateUpdate() override;

    static constexpr float kReviveAt = 0.5f;  // seconds left when the revive offer opens

    void StartReviveTimer() { stopSpinner = false; }
    // The revive ring filled: the level failed for time (until a revive).
    bool ranOut() const { return ranOut_; }
    void VideoRewarded();

    // "mm:ss" of a remaining time, rounded to the nearest second (halves up).
    static std::string Display(float seconds);

    static void reflect(Reflector<TimerScript>& r);

private:
    bool ranOut_ = false;
};

}  // namespace furrow::game
