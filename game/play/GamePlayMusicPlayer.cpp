/*
 * Passes the widget's three operations on to the shared sound manager, which is looked up afresh
 * on each press, so the widget holds no state of its own. In each case the click sound is
 * requested before the song is touched.
 */
#include "game/play/GamePlayMusicPlayer.h"

#include "game/frontend/SoundManager.h"

namespace furrow::game {

void GamePlayMusicPlayer::reflect(Reflector<GamePlayMusicPlayer>& r) {
    r.op("PlayOrPauseGPSongsTrack", &GamePlayMusicPlayer::PlayOrPauseGPSongsTrack)
        .op("PlayNextGPSongsTrack", &GamePlayMusicPlayer::PlayNextGPSongsTrack)
        .op("PlayPreviousGPSongsTrack", &GamePlayMusicPlayer::PlayPreviousGPSongsTrack);
}

void GamePlayMusicPlayer::PlayOrPauseGPSongsTrack(bool paused) {
    SoundManager* s = SoundManager::Get();
    if (!s) return;
    s->playButtonClickSound();
    // The argument is the state wanted, not a flip.
    if (paused) s->PauseGamePlaySongsTrack();
    else s->ResumeGamePlaySongsTrack();
}

void GamePlayMusicPlayer::PlayNextGPSongsTrack() {
    SoundManager* s = SoundManager::Get();
    if (!s) return;
    s->playButtonClickSound();
    s->playNextGamePlaySongTrack();
}

void GamePlayMusicPlayer::PlayPreviousGPSongsTrack() {
    SoundManager* s = SoundManager::Get();
    if (!s) return;
    s->playButtonClickSound();
    s->playPreviousGamePlaySongTrack();
}

}  // namespace furrow::game
