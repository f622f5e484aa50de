#pragma once
// One panel of a screen as the back key sees it: while `panel` is shown, the
// back key runs `close` (the panel's own close operation); an empty `close`
// makes the back key do nothing while the panel is up (a loading panel).
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiCall.h"

namespace furrow::game {

struct BackStep {
    Ref<Object> panel;
    std::vector<ui::UiCall> close;

    static void reflect(Reflector<BackStep>& r);
};

}  // namespace furrow::game
