/*
 * Adds both sound component classes to the one global type registry, the manager before the song
 * widget.
 */
#include "game/sound/SoundTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/sound/GamePlayMusicPlayer.h"
#include "game/sound/SoundManager.h"

namespace furrow::game {

void registerSoundTypes() {
    auto& r = TypeRegistry::global();
    r.add<SoundManager>();
    r.add<GamePlayMusicPlayer>();
}

}  // namespace furrow::game
