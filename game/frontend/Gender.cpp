/*
 * Gives one button image the chosen look and the other the unchosen one by an exact,
 * case-sensitive name, and keeps that name in `chosen`, which is not reflected.
 */
#include "game/frontend/Gender.h"

namespace furrow::game {

void Gender::reflect(Reflector<Gender>& r) {
    r.field("isGenderSelected", &Gender::isGenderSelected)
        .field("male", &Gender::male)
        .field("female", &Gender::female)
        .field("selected", &Gender::selected)
        .field("notSelected", &Gender::notSelected);
}

void Gender::UpdateGenderHighlighters(const std::string& genderName) {
    if (genderName == "Male") {
        selected.applyTo(male);
        notSelected.applyTo(female);
        chosen = genderName;
    } else if (genderName == "Female") {
        notSelected.applyTo(male);
        selected.applyTo(female);
        chosen = genderName;
    }
    // After "male" in lower case this is true while `chosen` keeps its former value.
    isGenderSelected = true;
}

}  // namespace furrow::game
