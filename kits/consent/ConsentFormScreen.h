#pragma once
// The picture of the consent form, made by the game as a prefab: agree,
// decline, and a close button that leaves the form without an answer.
//
//   {"type": "ConsentFormScreen", "agree": "Window/Agree", "decline": "Window/Decline", "close": "Window/Close"}
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Controls.h"

namespace furrow::kits::consent {

class ConsentFormScreen : public Component {
public:
    Ref<ui::Button> agree;
    Ref<ui::Button> decline;
    Ref<ui::Button> close;

    // `answered(true)` agreed, `answered(false)` declined; `closed` left without an answer.
    void begin(std::function<void(bool)> answered, std::function<void()> closed);

    static void reflect(Reflector<ConsentFormScreen>& r);
};

}  // namespace furrow::kits::consent
