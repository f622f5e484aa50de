// A text whose characters the font lacks is named when its scene is built,
// with each missing character once; text the font can draw is not.
#include "engine/ui/MissingGlyphs.h"

#include "engine/core/Scene.h"
#include "tests/platform/LogCapture.h"
#include "tests/ui/UiFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

class MissingGlyphsTest : public UiTest {};

TEST_F(MissingGlyphsTest, NamesEachTextWithCharactersTheFontLacksShownOrHidden) {
    Object& panel = engine.createObject("Panel");
    panel.setActive(false);
    Object& sacks = engine.createObject("Sacks", &panel);
    sacks.addComponent<ui::Text>()->text = "\xF0\x9F\x8C\xBE seed \xF0\x9F\x8C\xBD \xF0\x9F\x8C\xBE";  // wheat, maize, wheat
    Object& fine = engine.createObject("Title", &panel);
    fine.addComponent<ui::Text>()->text = "SEED SHOP \xE2\x96\xB6 caf\xC3\xA9\nline two";  // a play arrow, an accent
    engine.createObject("Empty").addComponent<ui::Text>();

    const auto found = ui::findMissingGlyphs(engine.activeScene(), renderer.font());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "/Panel/Sacks");
    EXPECT_EQ(found[0].absent, (std::vector<char32_t>{U'\U0001F33E', U'\U0001F33D'}));

    LogCapture logs;
    EXPECT_EQ(ui::reportMissingGlyphs(engine.activeScene(), renderer.font()), 1);
    const auto errors = logs.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/Panel/Sacks"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("U+1F33E U+1F33D"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("seed"), std::string::npos) << "the text itself is quoted: " << errors[0];
}

}  // namespace
