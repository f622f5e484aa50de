#pragma once
// Every level of every mode as the gameplay scene's data holds them: the
// number of tasks, the time limit, the reward and the title. Read from the
// scene files themselves (not a list kept beside them), so the menus, the
// `furrow --levels` listing and docs/levels.md never drift from the levels.
//
// The gameplay scene is not built for it: its file is read as data
// (SceneOutline). The controller switch lists each mode's level container;
// each level of a container is read from its own file, and the components of
// the level that describe it (LevelDescription) fill its entry.
#include <optional>
#include <string>
#include <vector>

#include "game/play/LevelDescription.h"

namespace furrow {
class Engine;
}

namespace furrow::game {

class LevelCatalog {
public:
    // The levels of the shipped gameplay scene, in mode then level order.
    // Read once per process (the scene data does not change while it runs);
    // empty, with the reason logged, when the scene cannot be read.
    static const std::vector<LevelInfo>& all(Engine& engine);
    // How many levels a mode has (0 for a mode without levels). Read once per
    // process from the level containers alone, without reading the levels.
    static int count(Engine& engine, int mode);
    // One level's entry, from the same once-per-process read as count();
    // none when the mode or the level does not exist.
    static std::optional<LevelInfo> one(Engine& engine, int mode, int level);

    // Reads the catalog from scratch (tests; the game uses all()).
    static std::vector<LevelInfo> read(Engine& engine);
    // Reads one level's entry from scratch, opening that level's file alone
    // (a headless run of one level needs nothing of the others); none when
    // the mode or the level does not exist.
    static std::optional<LevelInfo> readOne(Engine& engine, int mode, int level);
    // Reads the number of levels of each mode (index = mode - 1) from scratch.
    static std::vector<int> readCounts(Engine& engine);
    // One line per level: "<mode> <level> <tasks> <time limit or -> <reward> <title>".
    static std::string listing(const std::vector<LevelInfo>& levels);
    // The table of docs/levels.md.
    static std::string markdown(const std::vector<LevelInfo>& levels);
};

}  // namespace furrow::game
