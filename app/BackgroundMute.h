#pragma once
// A window sent to the background is like a phone app sent away: the game
// falls silent until the window has the focus again. The mute is a hold of
// its own, so coming back never unmutes what an advert or the menu's sound
// switch still holds down. The window loop tells it each focus change.
#include "engine/core/Hold.h"

namespace furrow {

class Engine;

class BackgroundMute {
public:
    void focusChanged(Engine& engine, bool focused);
    bool muted() const { return hold_.held(); }

private:
    Hold hold_;
};

}  // namespace furrow
