#pragma once
// The profile scene: a name, an age and a gender, then a country; OK marks
// the profile done and loads the main menu behind its loading panel. Shown
// on every start until it has been completed once.
//
// The form is checked every physics step: each entry gets its tick when it
// is complete and NEXT is tappable only when all three are. What the player
// types is cleaned as it is typed (printable characters only, a name of at
// most kNameLength characters, an age of digits only) and stored with the
// completion flag, so the main menu can greet the player by name.
//
// The consent step of this screen is shown only when the screen is entered
// without the splash's privacy question having been accepted (the profile
// collects personal data, so it never opens before an answer).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/Consent.h"
#include "game/frontend/Countries.h"
#include "game/frontend/ProfileData.h"
#include "game/util/Ui.h"

namespace furrow::game {

class Load_Scene;

class Profile : public Component {
public:
    static constexpr size_t kNameLength = 14;
    static constexpr size_t kAgeDigits = 3;

    Ref<Load_Scene> load_Scene;
    Ref<Button> nextBtn;
    Consent consent;
    ProfileData profileData;
    Countries countries;
    Ref<Object> loadingPanal;

    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;

    void ACCEPTCONSENT();
    void DECLINECONSENT();
    void SelectGender(std::string _genderName);
    void NEXT();
    void SelectConunty(int no);
    void OK();
    void LoadNextScene();
    // Back from the country choice to the form.
    void BackToForm();

    // The consent step is due: no answer yet here, and the splash's privacy
    // question was not accepted.
    bool consentDue() const;

    static void reflect(Reflector<Profile>& r);

private:
    void answerConsent();
    void cleanFields();
    void validate();
    void storeProfile();
};

}  // namespace furrow::game
