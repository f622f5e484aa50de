#pragma once
// How many levels each mode has, read from the gameplay scene's own data:
// the scene lists every level of mode M as a child of /Levels/Mode<M>, so the
// level screens always offer exactly the levels the gameplay can play (a new
// level file and its line in the scene are all it takes to show a new button).
#include <string>

namespace furrow::game {

class LevelCatalog {
public:
    // Levels of mode 1 to 4; 0 for a mode the scene has no levels for yet.
    // The scene file is read once per process (per file name).
    static int levelCount(int mode);

    // The count in a scene file's text: the children of /Levels/Mode<mode>;
    // 0 when there is no such container, -1 when the text is not a scene.
    static int countIn(const std::string& sceneText, int mode);
};

}  // namespace furrow::game
