// A scene read as data without building it reads as the loader builds it:
// names and children through prefab copies, plain fields with the copies'
// overrides, list sizes and the paths of references; a broken prefab is
// reported, and prefabs nobody asks about are never read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneOutline.h"
#include "tests/platform/TempDir.h"

using namespace furrow;

namespace {

// Mixes a plain field with a reference, so a list of these shows how the outline treats both
// inside one element.
struct Leg {
    std::string label;
    Ref<Object> to;
    static void reflect(Reflector<Leg>& r) { r.field("label", &Leg::label).field("to", &Leg::to); }
};

class Plot : public Component {
public:
    std::string title;
    int rows = 0;
    float size = 0;
    bool fenced = false;
    Ref<Object> gate;
    std::vector<Leg> legs;
    std::vector<int> yields;
    static void reflect(Reflector<Plot>& r) {
        r.field("title", &Plot::title).field("rows", &Plot::rows).field("size", &Plot::size).field("fenced", &Plot::fenced)
            .field("gate", &Plot::gate).field("legs", &Plot::legs).field("yields", &Plot::yields);
    }
};

class SceneOutlineTest : public ::testing::Test {
protected:
    // The template name ShedTemplate should appear nowhere in the results, because field.json
    // renames its shed. Of the two field copies, only North has a name and overrides, so the other
    // shows the template's own values.
    void SetUp() override {
        TypeRegistry::global().add<Plot>();
        std::filesystem::create_directories(dir / "prefabs");
        // The line starting with two slashes is part of the file text, so the outline and the
        // loader both have to accept comments in JSON.
        write("prefabs/field.json", R"({
          // a field with a gate, a plot and a nested shed
          "name": "Field",
          "components": [{"type": "Plot", "title": "plain", "rows": 2, "size": 1.5, "gate": "Gate",
                          "legs": [{"label": "in", "to": "Gate"}, {"label": "out", "to": null}]}],
          "children": [{"name": "Gate"}, {"prefab": "shed", "name": "Shed"}]
        })");
        write("prefabs/shed.json", R"({"name": "ShedTemplate", "components": [{"type": "Plot", "rows": 1}]})");
        write("scene.json", R"({"objects": [
          {"name": "Farm", "children": [
            {"prefab": "field", "name": "North", "set": {".:Plot.rows": 9, "Shed:Plot.title": "tools"}},
            {"prefab": "field"},
            {"name": "Plain", "components": [{"type": "Plot", "fenced": true, "yields": [3, 4]}]}
          ]}
        ]})");
        // No never_read.json is written, so any attempt to open that prefab fails and shows up in
        // the outline's error.
        write("lazy.json", R"({"objects": [{"name": "Farm"}, {"prefab": "never_read", "name": "Elsewhere"}]})");
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // A failed read is reported here but null is still returned, so callers must check the pointer
    // before using it.
    std::unique_ptr<SceneOutline> outline(const char* file = "scene.json") {
        std::string error;
        auto o = SceneOutline::read(dir.path().string(), file, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    // Starts from a default Plot, so a field set neither by the template nor by an override keeps
    // its default, as the title of Field's shed does.
    std::unique_ptr<Plot> filled(const SceneOutline::Node& n) {
        auto p = std::make_unique<Plot>();
        EXPECT_TRUE(n.fill(*p, typeInfoOf<Plot>()));
        return p;
    }

    test::TempDir dir;
};

TEST_F(SceneOutlineTest, ReadsNamesChildrenAndFieldsAsTheLoaderBuildsThem) {
    auto o = outline();
    ASSERT_NE(o, nullptr);
    const SceneOutline::Node* farm = o->find("/Farm");
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->childCount(), 3u);
    EXPECT_EQ(farm->children()[0]->name(), "North") << "a copy's own name";
    EXPECT_EQ(farm->children()[1]->name(), "Field") << "the template's name";
    EXPECT_EQ(o->find("/Farm/North/Shed")->name(), "Shed");

    // Rows comes from the override (9, not 2), while title and size come from the template.
    const auto north = filled(*o->find("/Farm/North"));
    EXPECT_EQ(north->rows, 9) << "the copy's override";
    EXPECT_EQ(north->title, "plain");
    EXPECT_FLOAT_EQ(north->size, 1.5f);
    EXPECT_EQ(north->legs.size(), 2u) << "a list holding references is sized";
    EXPECT_FALSE(north->gate) << "references are left empty";
    EXPECT_EQ(filled(*o->find("/Farm/Field"))->rows, 2) << "the override is the copy's only";
    EXPECT_EQ(filled(*o->find("/Farm/North/Shed"))->title, "tools") << "an override reaching into a nested copy";
    EXPECT_EQ(filled(*o->find("/Farm/Field/Shed"))->title, "");
    EXPECT_EQ(filled(*o->find("/Farm/Plain"))->yields, (std::vector<int>{3, 4}));

    const SceneOutline::Node* north2 = o->find("/Farm/North");
    // Gives one path per list element in order, with null as an empty string, so the positions
    // still match the legs.
    EXPECT_EQ(north2->references("Plot", "legs", "to"), (std::vector<std::string>{"Gate", ""}));
    // A single reference field also comes back as a list, hence front. Paths are resolved from the
    // given node: "Gate" is North's child, and "../Plain" climbs to Farm first.
    EXPECT_EQ(o->resolve(*north2, north2->references("Plot", "gate").front()), o->find("/Farm/North/Gate"));
    EXPECT_EQ(o->resolve(*north2, "../Plain"), o->find("/Farm/Plain"));
    EXPECT_TRUE(o->error().empty()) << o->error();

    // The loader builds the same.
    Engine engine;
    // Reads the same directory as the outline, so a difference between the two results comes from
    // the code and not from the data.
    SceneLoader loader(engine, dir.path().string());
    std::unique_ptr<Scene> scene = engine.makeScene("S", 0);
    const auto loadError = loader.loadScene("scene.json", *scene);
    ASSERT_FALSE(loadError) << *loadError;
    EXPECT_EQ(scene->find("/Farm/North")->getComponent<Plot>()->rows, north->rows);
    EXPECT_EQ(scene->find("/Farm/North/Shed")->getComponent<Plot>()->title, "tools");
    EXPECT_EQ(scene->find("/Farm/Field")->getComponent<Plot>()->rows, 2);
}

TEST_F(SceneOutlineTest, PrefabsNobodyAsksAboutAreNotReadAndABrokenOneIsReported) {
    auto o = outline("lazy.json");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->find("/Elsewhere")->name(), "Elsewhere") << "named where it is used: not opened";
    // The order of these checks matters: asking for the name leaves the prefab unopened, whereas
    // componentTypes below has to open it, gets nothing and leaves the error behind.
    EXPECT_TRUE(o->error().empty());
    EXPECT_TRUE(o->find("/Elsewhere")->componentTypes().empty());
    EXPECT_NE(o->error().find("never_read"), std::string::npos) << o->error();

    std::string error;
    // The comma after "A" makes this malformed. Unlike a broken prefab, a broken scene file yields
    // no outline at all, and the reason goes to the error argument.
    write("bad.json", R"({"objects": [ {"name": "A",} ]})");
    EXPECT_EQ(SceneOutline::read(dir.path().string(), "bad.json", &error), nullptr);
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_EQ(SceneOutline::read(dir.path().string(), "../scene.json", &error), nullptr) << "not outside the assets";
}

}  // namespace
