/*
 * Keeps track of the chosen country and repaints the buttons to show it. UpdateCountry checks the
 * number, paints the buttons and records the choice, which chosenName later turns into a name.
 */
#include "game/frontend/Countries.h"

#include <algorithm>

namespace furrow::game {

namespace {
// With three looks, button 4 gets index 2, the last one; an empty list gives null and the button
// keeps its colours.
const ChoiceLook* lookAt(const std::vector<ChoiceLook>& looks, size_t i) {
    if (looks.empty()) return nullptr;
    return &looks[std::min(i, looks.size() - 1)];
}
}  // namespace

void Countries::reflect(Reflector<Countries>& r) {
    r.field("countryPanal_P", &Countries::countryPanal_P)
        .field("panal1", &Countries::panal1)
        .field("selected", &Countries::selected)
        .field("notSelect", &Countries::notSelect)
        .field("okbtn", &Countries::okbtn)
        .field("countriesArr", &Countries::countriesArr)
        .field("countryNames", &Countries::countryNames);
}

bool Countries::UpdateCountry(int no) {
    if (no < 0 || static_cast<size_t>(no) >= countriesArr.size()) return false;
    // All buttons get the unchosen look first, which also clears the previous choice; the chosen
    // look has to come after it.
    for (size_t i = 0; i < countriesArr.size(); ++i)
        if (const ChoiceLook* look = lookAt(notSelect, i)) look->applyTo(countriesArr[i]);
    if (const ChoiceLook* look = lookAt(selected, static_cast<size_t>(no))) look->applyTo(countriesArr[static_cast<size_t>(no)]);
    chosen = no;
    return true;
}

void Countries::CountriesSetActive(bool shown) {
    setActive(countryPanal_P, shown);
    setActive(panal1, shown);
}

std::string Countries::chosenName() const {
    // Names are a separate list, so a valid choice beyond its end gives an empty name.
    if (chosen < 0 || static_cast<size_t>(chosen) >= countryNames.size()) return {};
    return countryNames[static_cast<size_t>(chosen)];
}

}  // namespace furrow::game
