#pragma once
// What the level list knows of a level, and how a level's components tell
// it: the list reads each level's data without building the level (see
// LevelCatalog), fills a bare copy of each of the level's components from it
// and asks those that are a LevelDescription to describe the level.
#include <optional>
#include <string>

namespace furrow::game {

struct LevelInfo {
    int mode = 1;                    // 1-based
    int level = 0;                   // 0-based within the mode
    int tasks = 0;                   // checkpoint tasks, or a goal's steps
    std::optional<float> timeLimit;  // seconds; none for an untimed level
    int reward = 0;                  // coins from the price list
    std::string title;
};

class LevelDescription {
public:
    virtual ~LevelDescription() = default;
    // Fills what this component knows of its level. Only the component's
    // plain fields are set (lists are sized, their references left empty).
    virtual void describe(LevelInfo& info) const = 0;
};

}  // namespace furrow::game
