#pragma once
// The country choice of the profile form: one button per country (its
// picture in countriesArr, its name in countryNames, same order), one shown
// chosen, and the OK button that becomes tappable once a country is chosen.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "game/frontend/ChoiceLook.h"
#include "game/util/Ui.h"

namespace furrow::game {

struct Countries {
    Ref<Object> countryPanal_P;
    Ref<Object> panal1;
    std::vector<ChoiceLook> selected;   // per country; a shorter list repeats its last look
    std::vector<ChoiceLook> notSelect;
    Ref<Button> okbtn;
    std::vector<Ref<Image>> countriesArr;
    std::vector<std::string> countryNames;
    int chosen = -1;  // index of the chosen country, -1 before a choice

    // Shows country `no` chosen and every other not; false (nothing changes)
    // for a number that is no country of the list.
    bool UpdateCountry(int no);
    void CountriesSetActive(bool shown);
    // The chosen country's name, or empty.
    std::string chosenName() const;

    static void reflect(Reflector<Countries>& r);
};

}  // namespace furrow::game
