#pragma once
// The profile form: name and age fields, the gender choice, a tick beside
// each completed entry, and a copy of the stored "Profile" flag
// (1 = still to be filled in, 0 = done).
#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "engine/ui/Controls.h"
#include "game/frontend/Gender.h"

namespace furrow::game {

struct ProfileData {
    static constexpr int kMinAge = 1;
    static constexpr int kMaxAge = 120;

    int profileStatus = 0;
    Ref<Object> profilePanal_P;
    Ref<Object> profilePanal1;
    Ref<Object> nametick;
    Ref<Object> agetick;
    Ref<Object> gendertick;
    Ref<ui::InputField> nameInputField;
    Ref<ui::InputField> ageInputField;
    Gender gender;

    void GetProfile();           // profileStatus = stored "Profile"
    void SetProfile(int value);  // stores it and keeps the copy
    bool CheckProfile() const { return profileStatus == 1; }
    void ProfileSetActive(bool shown);

    // A name that is more than blanks.
    bool CheckNameInputField() const;
    // An age: a whole number of years from kMinAge to kMaxAge.
    bool CheckAgeInputField() const;
    bool CheckGenderSelected() const { return gender.isGenderSelected; }

    static void reflect(Reflector<ProfileData>& r);
};

}  // namespace furrow::game
