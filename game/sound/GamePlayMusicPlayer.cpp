/*
 * Binds the widget's three buttons to the shared song steps and holds no state of its own. Only
 * the toggle needs translating: on arrives as true for paused, and setPlaying expects true for
 * playing.
 */
#include "game/sound/GamePlayMusicPlayer.h"

#include "game/sound/SongButtons.h"

namespace furrow::game {

void GamePlayMusicPlayer::reflect(Reflector<GamePlayMusicPlayer>& r) {
    r.op("PlayOrPauseGPSongsTrack", &GamePlayMusicPlayer::PlayOrPauseGPSongsTrack)
        .op("PlayNextGPSongsTrack", &GamePlayMusicPlayer::PlayNextGPSongsTrack)
        .op("PlayPreviousGPSongsTrack", &GamePlayMusicPlayer::PlayPreviousGPSongsTrack);
}

// On this widget a toggle that is on means paused.
void GamePlayMusicPlayer::PlayOrPauseGPSongsTrack(bool paused) { songs::setPlaying(!paused); }
void GamePlayMusicPlayer::PlayNextGPSongsTrack() { songs::next(); }
void GamePlayMusicPlayer::PlayPreviousGPSongsTrack() { songs::previous(); }

}  // namespace furrow::game
