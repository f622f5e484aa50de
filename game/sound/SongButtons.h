#pragma once
// The steps behind the in-level song buttons, shared by the level screen's
// music widget and the pause panel (which read their toggles the opposite
// way round). Each plays the button click first and does nothing without a
// sound manager, which keeps the song list, the current song and the pause.
namespace furrow::game::songs {

void setPlaying(bool playing);  // resume the paused song, or pause it
void next();                    // wraps to the first after the last
void previous();                // wraps to the last before the first

}  // namespace furrow::game::songs
