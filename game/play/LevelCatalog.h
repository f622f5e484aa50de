#pragma once
// Every level of every mode as the gameplay scene's data holds them: the
// number of tasks, the time limit, the reward and the title. Read from the
// scene files themselves (not a list kept beside them), so the menus, the
// `furrow --levels` listing and docs/levels.md never drift from the levels.
#include <optional>
#include <string>
#include <vector>

namespace furrow {
class Engine;
}

namespace furrow::game {

struct LevelInfo {
    int mode = 1;                    // 1-based
    int level = 0;                   // 0-based within the mode
    int tasks = 0;
    std::optional<float> timeLimit;  // seconds; none for an untimed level
    int reward = 0;                  // coins from the price list
    std::string title;
};

class LevelCatalog {
public:
    // The levels of the shipped gameplay scene, in mode then level order.
    // Built once per process (the scene data does not change while it runs);
    // empty, with the reason logged, when the scene cannot be read.
    static const std::vector<LevelInfo>& all(Engine& engine);
    // How many levels a mode has (0 for a mode without levels).
    static int count(Engine& engine, int mode);

    // Reads the catalog from scratch (tests; the game uses all()).
    static std::vector<LevelInfo> read(Engine& engine);
    // One line per level: "<mode> <level> <tasks> <time limit or -> <reward> <title>".
    static std::string listing(const std::vector<LevelInfo>& levels);
    // The table of docs/levels.md.
    static std::string markdown(const std::vector<LevelInfo>& levels);
};

}  // namespace furrow::game
