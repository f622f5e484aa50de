// An object's path names every ancestor from the root, and follows renames
// and re-parenting.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace furrow;

TEST(ObjectPathTest, NamesEveryAncestorAndFollowsChanges) {
    Engine engine;
    Object& root = engine.createObject("Levels");
    Object& mode = engine.createObject("Mode1", &root);
    Object& level = engine.createObject("Level0", &mode);
    // An empty name still takes its place in the path, which therefore ends in a slash.
    Object& unnamed = engine.createObject("", &level);
    EXPECT_EQ(root.path(), "/Levels");
    EXPECT_EQ(level.path(), "/Levels/Mode1/Level0");
    EXPECT_EQ(unnamed.path(), "/Levels/Mode1/Level0/");

    mode.setName("Mode4");
    EXPECT_EQ(level.path(), "/Levels/Mode4/Level0");
    level.setParent(&root);
    // Only the parent was moved, yet the child's path loses Mode4 too.
    EXPECT_EQ(unnamed.path(), "/Levels/Level0/");
    // A null parent makes the object a root, so its path starts afresh.
    level.setParent(nullptr);
    EXPECT_EQ(level.path(), "/Level0");
}
