#include "game/frontend/ProfileData.h"

#include "game/frontend/MenuPrefs.h"
#include "game/frontend/ProfileText.h"
#include "game/state/PrefKeys.h"

namespace furrow::game {

void ProfileData::reflect(Reflector<ProfileData>& r) {
    r.field("profileStatus", &ProfileData::profileStatus)
        .field("profilePanal_P", &ProfileData::profilePanal_P)
        .field("profilePanal1", &ProfileData::profilePanal1)
        .field("nametick", &ProfileData::nametick)
        .field("agetick", &ProfileData::agetick)
        .field("gendertick", &ProfileData::gendertick)
        .field("nameInputField", &ProfileData::nameInputField)
        .field("ageInputField", &ProfileData::ageInputField)
        .field("gender", &ProfileData::gender);
}

// Absent, the profile counts as done (the splash creates the key as 1 before
// the first start gets here); a damaged value asks for the form again, as the
// splash reads it.
void ProfileData::GetProfile() { profileStatus = keys::Profile.present() ? storedInt(keys::Profile, 0, 1, 1) : 0; }

void ProfileData::SetProfile(int value) {
    keys::Profile.set(value);
    profileStatus = value;
}

void ProfileData::ProfileSetActive(bool shown) {
    setActive(profilePanal_P, shown);
    setActive(profilePanal1, shown);
}

bool ProfileData::CheckNameInputField() const { return nameInputField && !isBlank(nameInputField->text); }

bool ProfileData::CheckAgeInputField() const {
    if (!ageInputField) return false;
    const std::string digits = digitsOnly(ageInputField->text, 3);
    // Text that digitsOnly would change is refused: "12a" gives "12" and "1234" gives "123", and
    // neither matches the field.
    if (digits.empty() || digits != ageInputField->text) return false;
    // At most three digits reach std::stoi, so it cannot overflow. "007" counts as 7, while "0"
    // falls below kMinAge.
    const int age = std::stoi(digits);
    return age >= kMinAge && age <= kMaxAge;
}

}  // namespace furrow::game
