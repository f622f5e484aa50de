#pragma once
// A button's link to another game's store page: the address is the
// button's argument and is opened as it is (the platform refuses anything
// but a plain web address).
//
//   ".:Button.onClick": [{"target": ".", "component": "CrossPromotions", "op": "Call_CrossPromotion",
//                          "arg": "String", "value": "https://example.com/furrow/more-games"}]
#include <string>

#include "engine/core/Component.h"

namespace furrow::game {

class CrossPromotions : public Component {
public:
    void Call_CrossPromotion(std::string promotion);
    static void reflect(Reflector<CrossPromotions>& r);
};

}  // namespace furrow::game
