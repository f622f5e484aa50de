/*
 * Offers button data one op, which hands its string argument to Platform::openUrl and keeps no
 * state.
 */
#include "game/ads/CrossPromotions.h"

#include "engine/platform/Platform.h"

namespace furrow::game {

void CrossPromotions::reflect(Reflector<CrossPromotions>& r) { r.op("Call_CrossPromotion", &CrossPromotions::Call_CrossPromotion); }

void CrossPromotions::Call_CrossPromotion(std::string promotion) { Platform::openUrl(promotion); }

}  // namespace furrow::game
