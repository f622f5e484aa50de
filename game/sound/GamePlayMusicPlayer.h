#pragma once
// The level screen's music widget: play or pause the in-level song and skip
// to the next or previous one. The sound manager keeps the song list, the
// current song and the paused state; without one the buttons do nothing.
// Its toggle reads the other way round from the pause panel's: on here means
// the song is paused.
#include "engine/core/Component.h"

namespace furrow::game {

class GamePlayMusicPlayer : public Component {
public:
    void PlayOrPauseGPSongsTrack(bool paused);
    void PlayNextGPSongsTrack();
    void PlayPreviousGPSongsTrack();

    static void reflect(Reflector<GamePlayMusicPlayer>& r);
};

}  // namespace furrow::game
