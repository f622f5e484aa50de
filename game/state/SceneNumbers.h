#pragma once
// The scenes of the build list (assets/build.json) as the screens address
// them: by number, and the main menu and the profile also by name.
namespace furrow::game::scenes {

inline constexpr int kSplash = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kSelection = 2;  // mode and level selection
inline constexpr int kStore = 3;      // the vehicle store
inline constexpr int kGameplay = 4;
inline constexpr int kProfile = 5;

inline constexpr const char* kMainMenuName = "MainMenu";
inline constexpr const char* kProfileName = "Profile";

}  // namespace furrow::game::scenes
