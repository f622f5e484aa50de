#pragma once
// The level's pause panel with its two volume sliders and the in-level music
// buttons. Pausing holds the world at a hundredth of its speed (it does not
// stop) and plays the background loop; resuming gives the hold back and
// brings the songs back. Both song toggles (the panel's, on = the song
// plays, and the level screen's music widget's, on = paused) show the sound
// manager's state whenever the panel changes it.
#include "engine/core/Component.h"
#include "engine/core/Hold.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class LevelPause : public Component {
public:
    static constexpr double kPausedSpeed = 0.01;

    Ref<Object> pauseScreen;
    Ref<Slider> soundSlider;
    Ref<Slider> musicSlider;
    Ref<ui::Toggle> songToggle;        // the panel's play/pause: on = the song plays
    Ref<ui::Toggle> widgetSongToggle;  // the level screen's music widget: on = paused

    void onStart() override;

    void pauseGameDialoug();
    void resumeGameplay();
    bool shown() const { return pauseScreen && pauseScreen->activeSelf(); }
    // Lets the clock run again without the panel's other steps (leaving the level).
    void releaseClock() { paused_.release(); }
    // The sliders' change handlers: both store the value.
    void HandleSound();
    void HandleMusic();
    // The pause panel's music buttons: its toggle on means the song plays.
    void PlayOrPauseGPSongsTrack(bool playing);
    void PlayNextGPSongsTrack();
    void PlayPreviousGPSongsTrack();

    static void reflect(Reflector<LevelPause>& r);

private:
    void showSongState();
    Hold paused_;  // held while the panel is up
};

}  // namespace furrow::game
