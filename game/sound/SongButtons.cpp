/*
 * Forwards the song buttons to the sound manager, which is looked up afresh on each press. The
 * click has a source of its own, so it can sound over the song.
 */
#include "game/sound/SongButtons.h"

#include "game/sound/SoundManager.h"

namespace furrow::game::songs {

void setPlaying(bool playing) {
    SoundManager* s = SoundManager::Get();
    if (!s) return;
    s->playButtonClickSound();
    if (playing) s->ResumeGamePlaySongsTrack();
    else s->PauseGamePlaySongsTrack();
}

void next() {
    SoundManager* s = SoundManager::Get();
    if (!s) return;
    s->playButtonClickSound();
    s->playNextGamePlaySongTrack();
}

void previous() {
    SoundManager* s = SoundManager::Get();
    if (!s) return;
    s->playButtonClickSound();
    s->playPreviousGamePlaySongTrack();
}

}  // namespace furrow::game::songs
