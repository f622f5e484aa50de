/*
 * Runs one register call per subsystem, with the kits' types third, ahead of those for ads, sound,
 * analytics, frontend, play, tasks and rewards; it keeps no state and hands back no result.
 */
#include "game/Game.h"

#include "game/ads/AdsTypes.h"
#include "game/analytics/AnalyticsTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/play/PlayTypes.h"
#include "game/rewards/RewardsTypes.h"
#include "game/sound/SoundTypes.h"
#include "game/state/StateTypes.h"
#include "game/tasks/TaskTypes.h"
#include "game/util/UtilTypes.h"
#include "kits/Kits.h"

namespace furrow::game {

void registerGame() {
    registerUtilTypes();
    registerStateTypes();
    kits::registerKits();
    registerAdsTypes();
    registerSoundTypes();
    registerAnalyticsTypes();
    registerFrontendTypes();
    registerPlayTypes();
    registerTaskTypes();
    registerRewardsTypes();
}

}  // namespace furrow::game
