/*
 * Opens and closes the pause panel, and passes the volume sliders and song buttons on to the sound
 * manager. pauseGameDialoug and resumeGameplay mirror each other: ad banners, sound, panel, clock
 * hold and the controller's paused flag change in both, so a step added to one usually needs its
 * counterpart in the other. Missing services are skipped, and the panel still opens and closes
 * without them.
 */
#include "game/play/LevelPause.h"

#include "engine/core/Engine.h"
#include "game/ads/AdService.h"
#include "game/play/LevelController.h"
#include "game/sound/SongButtons.h"
#include "game/sound/SoundManager.h"
#include "game/state/PrefKeys.h"

namespace furrow::game {

void LevelPause::reflect(Reflector<LevelPause>& r) {
    r.field("pauseScreen", &LevelPause::pauseScreen)
        .field("soundSlider", &LevelPause::soundSlider)
        .field("musicSlider", &LevelPause::musicSlider)
        .field("songToggle", &LevelPause::songToggle)
        .field("widgetSongToggle", &LevelPause::widgetSongToggle);
    r.op("pauseGameDialoug", &LevelPause::pauseGameDialoug)
        .op("resumeGameplay", &LevelPause::resumeGameplay)
        .op("HandleSound", &LevelPause::HandleSound)
        .op("HandleMusic", &LevelPause::HandleMusic)
        .op("PlayOrPauseGPSongsTrack", &LevelPause::PlayOrPauseGPSongsTrack)
        .op("PlayNextGPSongsTrack", &LevelPause::PlayNextGPSongsTrack)
        .op("PlayPreviousGPSongsTrack", &LevelPause::PlayPreviousGPSongsTrack);
}

void LevelPause::onStart() {
    setSliderValue(soundSlider, keys::SFXVol.get());
    setSliderValue(musicSlider, keys::MusicVol.get());
}

void LevelPause::pauseGameDialoug() {
    if (AdService* ads = AdService::live()) ads->ShowInterstital_3_Ads(BannersHandling::BothBannerShowAfterAd);
    if (SoundManager* s = SoundManager::Get()) {
        s->playButtonClickSound();
        s->PauseGamePlaySongsTrack();
        s->playGameplayBGSounds();
    }
    setActive(pauseScreen, true);
    // Comes after the songs were paused, since it copies songsPaused to the toggles.
    showSongState();
    // At 0.01 a real second moves the world by 10 ms, so anything waiting on game time takes a
    // hundred times longer until resumeGameplay or releaseClock gives the hold back.
    paused_ = engine().clock().hold(ClockHold::Pause, kPausedSpeed);
    if (LevelController* c = levelController()) c->setPaused(true);
}

void LevelPause::resumeGameplay() {
    if (AdService* ads = AdService::live()) ads->HideAllBanners();
    if (SoundManager* s = SoundManager::Get()) {
        s->playButtonClickSound();
        s->StopGameplayBGSounds();
        s->ResumeGamePlaySongsTrack();
    }
    setActive(pauseScreen, false);
    showSongState();
    paused_.release();
    if (LevelController* c = levelController()) c->setPaused(false);
}

void LevelPause::HandleSound() {
    if (SoundManager* s = SoundManager::Get()) s->sfxVolumeChange(sliderValue(soundSlider, 1.0f));
}

void LevelPause::HandleMusic() {
    if (SoundManager* s = SoundManager::Get()) s->BgMusicVolumeChange(sliderValue(musicSlider, 1.0f));
}

// On the pause panel a toggle that is on means the song plays.
void LevelPause::PlayOrPauseGPSongsTrack(bool playing) {
    songs::setPlaying(playing);
    showSongState();
}

// Skipping starts the chosen song at once, paused or not.
void LevelPause::PlayNextGPSongsTrack() {
    songs::next();
    showSongState();
}

void LevelPause::PlayPreviousGPSongsTrack() {
    songs::previous();
    showSongState();
}

void LevelPause::showSongState() {
    const SoundManager* s = SoundManager::Get();
    if (!s) return;
    // Set without notifying, so that showing the state does not set off the toggles' own handlers.
    // The two are opposites: with songsPaused true the panel's toggle goes off and the widget's
    // on.
    if (ui::Toggle* t = songToggle.get()) t->setIsOnWithoutNotify(!s->songsPaused);
    if (ui::Toggle* t = widgetSongToggle.get()) t->setIsOnWithoutNotify(s->songsPaused);
}

}  // namespace furrow::game
