// Every scene of the build list, as shipped, loads with the game's types:
// every component, field and reference resolves, and every control's bound
// call names an operation its target really has (the loader refuses any
// scene where one does not, so a misspelt or missing operation cannot ship).
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/MissingGlyphs.h"
#include "game/Game.h"

using namespace furrow;

namespace {

TEST(SceneDataTest, EverySceneOfTheBuildListLoadsWithEveryBindingResolved) {
    registerEngineTypes(FURROW_ASSET_DIR);
    game::registerGame();
    Engine engine;
    SceneLoader loader(engine, FURROW_ASSET_DIR);
    std::vector<SceneEntry> scenes;
    ASSERT_EQ(loader.loadBuildList(scenes), std::nullopt);
    ASSERT_FALSE(scenes.empty());
    for (const SceneEntry& entry : scenes) {
        SCOPED_TRACE(entry.file);
        auto scene = engine.makeScene(entry.name, entry.index);
        const auto error = loader.loadScene(entry.file, *scene);
        EXPECT_EQ(error, std::nullopt) << *error;
    }
}

// Nothing the scenes write on the screen shows as '?': every character of
// every text, shown or hidden, is in the game's font.
TEST(SceneDataTest, EveryTextOfEverySceneIsInTheFont) {
    registerEngineTypes(FURROW_ASSET_DIR);
    game::registerGame();
    Engine engine;
    SceneLoader loader(engine, FURROW_ASSET_DIR);
    NullRenderer renderer;
    std::vector<SceneEntry> scenes;
    ASSERT_EQ(loader.loadBuildList(scenes), std::nullopt);
    for (const SceneEntry& entry : scenes) {
        SCOPED_TRACE(entry.file);
        auto scene = engine.makeScene(entry.name, entry.index);
        ASSERT_EQ(loader.loadScene(entry.file, *scene), std::nullopt);
        for (const ui::MissingGlyphs& m : ui::findMissingGlyphs(*scene, renderer.font()))
            ADD_FAILURE() << m.path << ": \"" << m.text << "\" has characters the font lacks";
    }
}

}  // namespace
