#pragma once
// The gender choice of the profile form: two buttons, one shown chosen.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "game/frontend/ChoiceLook.h"
#include "game/util/Ui.h"

namespace furrow::game {

struct Gender {
    bool isGenderSelected = false;
    Ref<Image> male;
    Ref<Image> female;
    ChoiceLook selected;
    ChoiceLook notSelected;
    std::string chosen;  // "Male", "Female", or empty

    // "Male" or "Female" shows that button chosen and the other not; any other
    // text changes neither. Either way a choice has been made.
    void UpdateGenderHighlighters(const std::string& genderName);

    static void reflect(Reflector<Gender>& r);
};

}  // namespace furrow::game
