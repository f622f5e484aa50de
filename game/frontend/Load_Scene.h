#pragma once
// Loads a scene by name behind a bar (0..1) and a percent text. The loaded
// scene replaces the current one only after `minimumSeconds` of real time,
// so even a scene that loads within a frame shows its bar filling; the bar
// shows the smaller of the load's progress and the share of that time
// passed, so it fills smoothly instead of jumping.
//
// With `isSplash` set the component loads the scene named "Profile" as soon
// as it starts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class Load_Scene : public Component {
public:
    Ref<Slider> Loadingbar;  // 0..1
    Ref<Text> LoadingText;
    bool isSplash = false;
    std::string mainMenuSceneName = "MainMenu";
    float minimumSeconds = 3.0f;

    void onStart() override;

    void LoadAsynchronously(std::string _name);
    void LoadMainMenu();

    // A load is under way (a second request is ignored).
    bool loading() const { return load_.running(); }

    static void reflect(Reflector<Load_Scene>& r);

private:
    Sequence Loading(std::string name);
    SequenceHandle load_;
};

}  // namespace furrow::game
