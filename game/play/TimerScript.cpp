/*
 * Counts the level's time down once a frame and handles its running out. The two stop flags choose
 * the phase: counting while stopTimer is false, filling the revive ring when only stopSpinner is
 * false, and idle when both are set. StartReviveTimer lets the ring fill, VideoRewarded goes back
 * to counting, and a full ring reports the level as failed. Nothing moves once the controller says
 * the level is over.
 */
#include "game/play/TimerScript.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "game/play/LevelController.h"
#include "game/sound/SoundManager.h"
#include "game/util/Ui.h"

namespace furrow::game {

void TimerScript::reflect(Reflector<TimerScript>& r) {
    r.field("stopTimer", &TimerScript::stopTimer)
        .field("stopSpinner", &TimerScript::stopSpinner)
        .field("time", &TimerScript::time)
        .field("timeToBeAlotedAfterRewardedVideo", &TimerScript::timeToBeAlotedAfterRewardedVideo)
        .field("timerText", &TimerScript::timerText)
        .field("spinnerImage", &TimerScript::spinnerImage)
        .field("rewardedAd", &TimerScript::rewardedAd)
        .field("timeBar", &TimerScript::timeBar);
    r.op("StartReviveTimer", &TimerScript::StartReviveTimer).op("VideoRewarded", &TimerScript::VideoRewarded);
}

// Adding 0.5 before the floor rounds to the nearest second: 59.5 gives "01:00" and 0.4 gives
// "00:00". Negative times show as zero, and from 100 minutes the minutes simply grow wider.
std::string TimerScript::Display(float seconds) {
    const int whole = std::max(0, static_cast<int>(std::floor(seconds + 0.5f)));
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

void TimerScript::onStart() {
    // Overrides whatever the fields were loaded with, so the countdown waits until stopTimer is
    // cleared.
    stopTimer = true;
    stopSpinner = true;
}

void TimerScript::onLateUpdate() {
    LevelController* controller = levelController();
    if (controller && controller->isOver()) return;
    if (!stopTimer) {
        time -= engine().clock().frameTime();
        setText(timerText, Display(time));
        // The colour goes by the exact time and the text by the rounded one, so 9.9 s already
        // shows "00:10" in red.
        setTextColour(timerText, time < 10.0f ? Colour(1, 0, 0, 1) : Colour(1, 235.0f / 255, 4.0f / 255, 1));
        // Just below half a second the rounded text turns to "00:00", so the offer opens as the
        // display reaches zero.
        if (time <= kReviveAt) {
            // Ends the counting branch, so the sounds and the offer are started once per
            // countdown.
            stopTimer = true;
            if (auto* s = SoundManager::Get()) {
                s->PauseGamePlaySongsTrack();
                s->playReviveSound();
            }
            setActive(rewardedAd, true);
            if (spinnerImage) spinnerImage->fillAmount = 0.0f;
        }
    } else if (!stopSpinner) {
        if (!spinnerImage) return;
        // At 0.2 a second the ring passes 0.99 after about 4.95 s.
        spinnerImage->fillAmount += engine().clock().frameTime() * 0.2f;
        if (spinnerImage->fillAmount > 0.99f) {
            stopSpinner = true;
            ranOut_ = true;
            setActive(rewardedAd, false);
            if (auto* s = SoundManager::Get(); s && s->levelFail_CompleteSource) s->levelFail_CompleteSource->stop();
            if (controller) {
                controller->markFailed();
                controller->levelFail_CompleteStatusEvent(false);
            }
        }
    }
}

void TimerScript::VideoRewarded() {
    ranOut_ = false;
    if (spinnerImage) spinnerImage->fillAmount = 0.0f;
    // Added to what is left, not set: 0.4 s and a bonus of 30 resume at 30.4.
    time += timeToBeAlotedAfterRewardedVideo;
    stopTimer = false;
    // Has no effect while the countdown runs, as that branch is tested first; when time next runs
    // out the ring fills without another StartReviveTimer.
    stopSpinner = false;
    if (auto* s = SoundManager::Get()) {
        s->ResumeGamePlaySongsTrack();
        if (s->levelFail_CompleteSource) s->levelFail_CompleteSource->stop();
    }
    setActive(rewardedAd, false);
}

}  // namespace furrow::game
