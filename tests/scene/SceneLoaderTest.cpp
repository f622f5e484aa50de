// Scene data: building objects through the registry, references, prefabs,
// data assets, and refusing bad data with file, object and field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "tests/platform/LogCapture.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiTypes.h"

using namespace furrow;
namespace fs = std::filesystem;

namespace {

// The loader knows these members only through the name and number table that SetUp passes to
// declareEnum, so the two must agree: "Maize" loads as 1, while "Rice" and the bare number 7 are
// refused.
enum class Crop { Wheat = 0, Maize = 1, Carrot = 2 };

// A plain record, not a component. With its own reflect it can be a list element of Gadget, and
// errors inside it are located by index, as in stops[0].
struct Stop {
    std::string label;
    Ref<Object> marker;
    static void reflect(Reflector<Stop>& r) { r.field("label", &Stop::label).field("marker", &Stop::marker); }
};

// Holds one of many kinds of value that scene data can carry, so good and bad cases can share a
// single type. The tests rely on the defaults, for example to see that a refused value left count
// at 0.
class Gadget : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    glm::vec3 offset{0};
    glm::vec4 colour{0};
    Crop crop = Crop::Wheat;
    Ref<Object> target;
    Ref<Gadget> buddy;
    std::vector<Stop> stops;
    std::vector<Ref<Object>> items;
    std::vector<ui::UiCall> onPing;  // bound calls, as a button's onClick
    // Ping adds one and PingBy adds its argument, so the total shows which bound calls ran and
    // with what value.
    int pings = 0;
    void Ping() { ++pings; }
    void PingBy(int n) { pings += n; }
    // Set only by onCreate, which lets a test tell a component that has merely been built from one
    // that has been woken.
    bool created = false;
    void onCreate() override { created = true; }
    static void reflect(Reflector<Gadget>& r) {
        r.field("flag", &Gadget::flag).field("count", &Gadget::count).field("speed", &Gadget::speed)
         .field("title", &Gadget::title).field("offset", &Gadget::offset).field("colour", &Gadget::colour)
         .field("crop", &Gadget::crop).field("target", &Gadget::target).field("buddy", &Gadget::buddy)
         .field("stops", &Gadget::stops).field("items", &Gadget::items).field("onPing", &Gadget::onPing);
        // Bound calls find operations by these names. A name that is not registered here, such as
        // "OpenShopPanel", makes the load fail.
        r.op("Ping", &Gadget::Ping).op("PingBy", &Gadget::PingBy);
    }
};

// Has no check of its own. The default key is a recognisable text, so a test can see that a field
// the file leaves out keeps its initial value.
class Settings : public DataAsset {
public:
    int level = 1;
    std::string key = "default";
    static void reflect(Reflector<Settings>& r) { r.field("level", &Settings::level).field("key", &Settings::key); }
};

// Key names that data supplies, checked by the type itself once the file is read.
bool knownKey(const std::string& k) { return k == "TotalA" || k == "TotalB"; }
// An empty result means the key is accepted. Otherwise the text quotes the offending key, and the
// tests search the loader's error for that wording.
std::optional<std::string> keyProblem(const std::string& k) {
    if (knownKey(k)) return std::nullopt;
    return "key \"" + k + "\" is not a known key";
}

// The default is itself a known key, so a Tally whose data leaves the key out still passes its
// check.
class Tally : public Component {
public:
    std::string key = "TotalA";
    static void reflect(Reflector<Tally>& r) {
        // The object pointer is ignored because the verdict depends on the key alone.
        r.field("key", &Tally::key).check([](const Tally& t, const Object*) { return keyProblem(t.key); });
    }
};

// Applies the same key rule as Tally to a data asset, so that loadData is exercised with a
// self-checking type as well as loadScene.
class KeyedSettings : public DataAsset {
public:
    std::string key = "TotalA";
    static void reflect(Reflector<KeyedSettings>& r) {
        r.field("key", &KeyedSettings::key).check([](const KeyedSettings& s, const Object*) { return keyProblem(s.key); });
    }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is global while SetUp runs before each test, so these declarations are
        // repeated within one process and have to tolerate that.
        declareEnum<Crop>("Crop", {{"Wheat", 0}, {"Maize", 1}, {"Carrot", 2}});
        ui::registerUiTypes();  // bound calls name their argument kind
        TypeRegistry::global().add<Gadget>();
        TypeRegistry::global().add<Settings>();
        TypeRegistry::global().add<Tally>();
        TypeRegistry::global().add<KeyedSettings>();
        // The process id separates test runs going on at the same time, and the test name
        // separates tests within one run.
        dir = fs::temp_directory_path() / ("furrow-scene-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test has a slash in its name, which makes dir a nested path.
        // create_directories also makes the missing parents, where a single-level create would
        // fail.
        fs::create_directories(dir / "prefabs");
        fs::create_directories(dir / "data");
        loader = std::make_unique<SceneLoader>(engine, dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader opens it. Directories are not created here: the name must lie in dir itself, prefabs
    // or data.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Returns the loader's error, or nothing on success. The built scene stays in the fixture,
    // outside the engine, until a test hands it over with switchScene.
    std::optional<std::string> load(const std::string& text) {
        write("s.json", text);
        // A new scene for each call keeps objects left by an earlier load, failed or not, out of
        // the next one.
        scene = engine.makeScene("S", 0);
        return loader->loadScene("s.json", *scene);
    }

    // Members are destroyed in reverse order, so the scene and the loader, which was given this
    // engine, go before the engine does.
    Engine engine;
    fs::path dir;
    std::unique_ptr<SceneLoader> loader;
    std::unique_ptr<Scene> scene;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsAndReferences) {
    // References are resolved from the object that holds the component. From Gate, "../Barn"
    // climbs to Farm and down to Barn, "." is Gate itself, and a leading slash starts at the scene
    // root. The path for buddy also names an object, but the reference ends at that object's
    // Gadget.
    auto err = load(R"({ "objects": [
      { "name": "Farm", "tag": "Ground", "position": [1, 2, 3], "children": [
          { "name": "Barn", "active": false },
          { "name": "Gate", "components": [ { "type": "Gadget", "flag": true, "count": 7, "speed": 2.5,
              "title": "hello", "offset": [1, 0, -1], "colour": "#ff8000", "crop": "Maize",
              "target": "../Barn", "buddy": "/Farm/Gate", "items": ["/Farm", "."],
              "stops": [ { "label": "first", "marker": "/Farm/Barn" } ] } ] } ] } ] })");
    // The streamed message is evaluated only when the assertion fails, so the empty optional is
    // not dereferenced on success.
    ASSERT_FALSE(err) << *err;
    Object* gate = scene->find("/Farm/Gate");
    ASSERT_NE(gate, nullptr);
    auto* g = gate->getComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->created) << "nothing wakes before the scene starts";
    EXPECT_TRUE(g->flag);
    EXPECT_EQ(g->count, 7);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_EQ(g->title, "hello");
    EXPECT_EQ(g->offset, glm::vec3(1, 0, -1));
    // The green byte of "#ff8000" is hexadecimal 80, which is 128, and colours are scaled by 255,
    // giving about 0.502.
    EXPECT_NEAR(g->colour.g, 128.0f / 255, 1e-6);
    EXPECT_EQ(g->crop, Crop::Maize);
    EXPECT_EQ(g->target.get(), scene->find("/Farm/Barn"));
    EXPECT_EQ(g->buddy.get(), g);
    ASSERT_EQ(g->items.size(), 2u);
    EXPECT_EQ(g->items[1].get(), gate);
    ASSERT_EQ(g->stops.size(), 1u);
    EXPECT_EQ(g->stops[0].marker.get(), scene->find("/Farm/Barn"));
    EXPECT_EQ(scene->find("/Farm")->tag(), "Ground");
    EXPECT_FALSE(scene->find("/Farm/Barn")->activeSelf());

    // The scene is handed over here, so later checks go through g, which points at the same
    // component, and not through the scene member.
    engine.switchScene(std::move(scene));
    EXPECT_TRUE(g->created);
    // fieldText turns a value back into text: an enum as its member name, and a reference as the
    // absolute path, even though the data wrote "../Barn".
    EXPECT_EQ(SceneLoader::fieldText(*typeInfoOf<Gadget>().findField("crop")->type, &g->crop), "Maize");
    EXPECT_EQ(SceneLoader::fieldText(*typeInfoOf<Gadget>().findField("target")->type, &g->target), "/Farm/Barn");
}

// mustMention is a fragment of the expected error, so a case can pin the location or the reason
// without fixing the whole message.
struct BadCase {
    const char* name;
    const char* json;
    const char* mustMention;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// output instead of dumping the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadCase> {};

// Each case must name the file as well as its own fragment. The first check is an ASSERT because
// the lines after it dereference the error.
TEST_P(BadSceneTest, IsRefusedWithFileObjectAndField) {
    auto err = load(GetParam().json);
    ASSERT_TRUE(err) << "must refuse: " << GetParam().name;
    EXPECT_NE(err->find("s.json"), std::string::npos) << *err;
    EXPECT_NE(err->find(GetParam().mustMention), std::string::npos) << *err;
}

// The large numbers are picked around type limits. 1e400 exceeds a double (about 1.8e308) and is
// reported by its place in the document, while 1e39 fits a double but not a float (about 3.4e38)
// and is reported by object and field. 4294967496 is 2^32 + 200 and would wrap to 200; 4294967297
// would wrap to 1, a valid Crop; 18446744073709551615 would become -1. A silent conversion would
// therefore look like good data.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadCase{"unknown component", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "unknown component type \"Nope\""},
        BadCase{"unknown field", R"({"objects":[{"name":"A","components":[{"type":"Gadget","wings":2}]}]})", "/A:Gadget"},
        BadCase{"wrong type", R"({"objects":[{"name":"A","components":[{"type":"Gadget","count":"seven"}]}]})", "/A:Gadget.count: expected an integer"},
        BadCase{"float for int", R"({"objects":[{"name":"A","components":[{"type":"Gadget","count":1.5}]}]})", "count"},
        BadCase{"bad enum", R"({"objects":[{"name":"A","components":[{"type":"Gadget","crop":"Rice"}]}]})", "\"Rice\" is not a Crop"},
        BadCase{"dangling reference", R"({"objects":[{"name":"A","components":[{"type":"Gadget","target":"/Nowhere"}]}]})", "/A:Gadget.target: \"/Nowhere\" names no object"},
        BadCase{"reference to wrong component", R"({"objects":[{"name":"A","components":[{"type":"Gadget","buddy":"/B"}]},{"name":"B"}]})", "/B has no component"},
        BadCase{"nested field", R"({"objects":[{"name":"A","components":[{"type":"Gadget","stops":[{"labl":"x"}]}]}]})", "stops[0]"},
        BadCase{"unknown object key", R"({"objects":[{"name":"A","colour":1}]})", "unknown key \"colour\""},
        BadCase{"malformed", "{\"objects\": [ {\"name\": \"A\",, } ] }", "malformed JSON at line 1"},
        BadCase{"no objects", R"({"things":[]})", "objects"},
        BadCase{"number beyond a double",
                R"({"objects":[{"name":"A","components":[{"type":"Gadget","speed":1e400}]}]})",
                "objects[0](A).components[0](Gadget).speed: 1e400 is out of range"},
        BadCase{"negative number beyond a double", R"({"objects":[{"name":"A","position":[0,-1e400,0]}]})",
                "objects[0](A).position[1]: -1e400 is out of range"},
        BadCase{"float beyond a float", R"({"objects":[{"name":"A","components":[{"type":"Gadget","speed":1e39}]}]})",
                "/A:Gadget.speed: 1e+39 is out of range for a float"},
        BadCase{"position beyond a float", R"({"objects":[{"name":"A","position":[1e39,0,0]}]})", "/A.position"},
        BadCase{"int past 32 bits", R"({"objects":[{"name":"A","components":[{"type":"Gadget","count":4294967496}]}]})",
                "/A:Gadget.count: 4294967496 is out of range for an int"},
        BadCase{"int past 64 bits unsigned",
                R"({"objects":[{"name":"A","components":[{"type":"Gadget","count":18446744073709551615}]}]})",
                "/A:Gadget.count: 18446744073709551615 is out of range for an int"},
        BadCase{"int below 32 bits", R"({"objects":[{"name":"A","components":[{"type":"Gadget","count":-2147483649}]}]})",
                "/A:Gadget.count: -2147483649 is out of range for an int"},
        BadCase{"int in a list of records",
                R"({"objects":[{"name":"A","components":[{"type":"Gadget","stops":[{"label":"x"}],"crop":4294967297}]}]})",
                "/A:Gadget.crop: 4294967297 is out of range for an int"},
        BadCase{"enum number that is no member", R"({"objects":[{"name":"A","components":[{"type":"Gadget","crop":7}]}]})",
                "/A:Gadget.crop: 7 is not a Crop number"},
        BadCase{"call with an int argument past 32 bits",
                R"({"objects":[{"name":"A","components":[{"type":"Gadget","onPing":[{"target":"/A","op":"PingBy","arg":"Int","value":"99999999999"}]}]}]})",
                "/A:Gadget.onPing[0]: the argument \"99999999999\" of the call of \"PingBy\" is not int"},
        BadCase{"call of an operation nobody has",
                R"({"objects":[{"name":"A","components":[{"type":"Gadget","onPing":[{"target":"/A","op":"OpenShopPanel"}]}]}]})",
                "/A:Gadget.onPing[0]: no component of /A has an operation \"OpenShopPanel\""},
        BadCase{"call of a component the target lacks",
                R"({"objects":[{"name":"A","components":[{"type":"Gadget","onPing":[{"target":"/B","component":"Gadget","op":"Ping"}]}]},{"name":"B"}]})",
                "/B has no Gadget"},
        BadCase{"call of an unregistered component type",
                R"({"objects":[{"name":"A","components":[{"type":"Gadget","onPing":[{"target":"/A","component":"MainMenu_Manager","op":"Ping"}]}]}]})",
                "no component type \"MainMenu_Manager\""}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "float
        // for int" becomes float_for_int. Case names must stay distinct after this replacement.
        std::string n = info.param.name;
        // The cast below is needed because isalnum is undefined for negative values, which a plain
        // char may hold.
        for (auto& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Bound calls are checked once the whole file is built, so they may name
// objects and components further down the file.
TEST_F(SceneLoaderTest, BoundCallsMayNameWhatTheFileBuildsLater) {
    // A comes first in the file and calls into B, which is built after it. The first call names
    // the component type, while the second leaves it out and is matched by operation name alone.
    auto err = load(R"({ "objects": [
      { "name": "A", "components": [ { "type": "Gadget", "onPing": [
          { "target": "/B", "component": "Gadget", "op": "PingBy", "arg": "Int", "value": "2" },
          { "target": "/B", "op": "Ping" } ] } ] },
      { "name": "B", "components": [ { "type": "Gadget" } ] } ] })");
    ASSERT_FALSE(err) << *err;
    auto* a = scene->find("/A")->getComponent<Gadget>();
    auto* b = scene->find("/B")->getComponent<Gadget>();
    engine.switchScene(std::move(scene));
    // The calls run in the live scene: PingBy takes the text "2" as an int and adds 2, then Ping
    // adds 1, which makes 3 on B.
    ui::runCalls(a->onPing, {}, "test");
    EXPECT_EQ(b->pings, 3);
}

TEST_F(SceneLoaderTest, MissingFileIsAnErrorNotACrash) {
    scene = engine.makeScene("S", 0);
    auto err = loader->loadScene("none.json", *scene);
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("cannot read"), std::string::npos);
    // Any error will do here, as the wording is not pinned.
    EXPECT_TRUE(loader->loadScene("../etc/passwd", *scene));
}

TEST_F(SceneLoaderTest, PrefabsCopyWithOverridesAndRelativeReferences) {
    // "Wheel" has no leading slash, so it is looked up below the object holding the Gadget. That
    // is what lets each copy of the cart point at its own wheel.
    write("prefabs/cart.json", R"({ "name": "Cart", "components": [ { "type": "Gadget", "target": "Wheel", "count": 1 } ],
      "children": [ { "name": "Wheel" } ] })");
    // An override key is an object path inside the copy, a colon, then component and field. The
    // dot stands for the copy's root, so only RedCart's count changes from 1 to 3.
    auto err = load(R"({ "objects": [
      { "prefab": "cart", "name": "RedCart", "position": [5, 0, 0], "set": { ".:Gadget.count": 3 } },
      { "prefab": "cart", "name": "BlueCart" } ] })");
    ASSERT_FALSE(err) << *err;
    auto* red = scene->find("/RedCart")->getComponent<Gadget>();
    auto* blue = scene->find("/BlueCart")->getComponent<Gadget>();
    EXPECT_EQ(red->count, 3);
    EXPECT_EQ(blue->count, 1);
    EXPECT_EQ(red->target.get(), scene->find("/RedCart/Wheel")) << "relative paths stay inside the copy";
    EXPECT_EQ(blue->target.get(), scene->find("/BlueCart/Wheel"));

    engine.switchScene(std::move(scene));
    // With a scene running, instantiate returns an object that is already awake and has its
    // references resolved, unlike a loaded scene, which wakes only on the switch.
    Object* spawned = loader->instantiate("cart");
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->getComponent<Gadget>()->created);
    EXPECT_EQ(spawned->getComponent<Gadget>()->target.get(), spawned->findChild("Wheel"));
    EXPECT_EQ(loader->instantiate("missing"), nullptr);
}

// A prefab reached again while it is being built would repeat until the
// stack runs out; each cycle is refused at the use that closes it.
TEST_F(SceneLoaderTest, PrefabsThatContainThemselvesAreRefused) {
    // The map goes from prefab name to file text, and every case must contain "loop", since that
    // is the prefab the test scene uses.
    struct Case {
        const char* label;
        std::map<std::string, std::string> prefabs;
        const char* mustMention;
    } cases[] = {
        {"itself", {{"loop", R"({"name":"L","children":[{"prefab":"loop"}]})"}}, "prefab \"loop\" contains itself (loop -> loop)"},
        {"through another", {{"loop", R"({"name":"L","children":[{"name":"In","children":[{"prefab":"other"}]}]})"},
                             {"other", R"({"name":"O","children":[{"prefab":"loop"}]})"}},
         "prefab \"loop\" contains itself (loop -> other -> loop)"},
        {"as its own root", {{"loop", R"({"prefab":"loop","name":"L"})"}}, "contains itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        loader = std::make_unique<SceneLoader>(engine, dir.string());  // forget the prefabs of the case before
        for (const auto& [name, text] : c.prefabs) write("prefabs/" + name + ".json", text);
        // The chain in the message runs from the first use to the repeated one, so loop using
        // other using loop reads "loop -> other -> loop".
        auto err = load(R"({"objects":[{"prefab":"loop"}]})");
        ASSERT_TRUE(err);
        EXPECT_NE(err->find(c.mustMention), std::string::npos) << *err;

        // load fills only the fixture's own scene, so the engine is given an empty one before
        // instantiate is tried.
        engine.switchScene(engine.makeScene("Empty", 1));
        // Capturing starts after the load, so the first error found belongs to instantiate. That
        // call returns just a null pointer, and its reason is found only in the log.
        test::LogCapture logs;
        EXPECT_EQ(loader->instantiate("loop"), nullptr);
        const auto errors = logs.errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find("contains itself"), std::string::npos) << errors.front();
    }
}

TEST_F(SceneLoaderTest, ObjectsNestedPastTheLimitAreRefusedNotOverflowed) {
    // Deep enough to overflow the stack of a recursive build many times over.
    std::string deep;
    const int levels = 10000;
    // Each round opens an object and its children array, and the second loop closes them in the
    // opposite order. The two loops must run equally often, or the text would be refused as
    // malformed JSON instead of for its depth.
    for (int i = 0; i < levels; ++i) deep += R"({"name":"N","children":[)";
    deep += "{}";
    for (int i = 0; i < levels; ++i) deep += "]}";
    auto err = load(R"({"objects":[)" + deep + "]}");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("nested more than 64 deep"), std::string::npos) << err->substr(0, 300);

    // The same depth through a prefab that nests its own children is counted across the file boundary.
    std::string sixty;
    // Sixty named objects and the innermost empty one make 61 levels, which is under the limit of
    // 64 when loaded alone.
    for (int i = 0; i < 60; ++i) sixty += R"({"name":"N","children":[)";
    sixty += "{}";
    for (int i = 0; i < 60; ++i) sixty += "]}";
    write("prefabs/tower.json", sixty);
    // A to E add five levels above the prefab's 61, making 66. Neither file is too deep by itself,
    // and the error names the prefab file because the limit is passed inside it.
    err = load(R"({"objects":[{"name":"A","children":[{"name":"B","children":[{"name":"C","children":[{"name":"D",
              "children":[{"name":"E","children":[{"prefab":"tower"}]}]}]}]}]}]})");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("prefabs/tower.json"), std::string::npos) << err->substr(0, 300);

    // Within the limit it loads.
    EXPECT_FALSE(load(R"({"objects":[)" + sixty + "]}"));
}

TEST_F(SceneLoaderTest, IntegersBeyond32BitsAreRefusedInEveryKindOfFile) {
    // 4294967496 is a valid JSON integer, so it is refused when set on the int field and reported
    // as Settings.level. The 1e400 below fits no double and is reported by its place in the
    // document instead.
    write("data/Big.json", R"({ "type": "Settings", "fields": { "level": 4294967496 } })");
    std::string error;
    EXPECT_FALSE(loader->loadData("Big", &error));
    EXPECT_NE(error.find("data/Big.json: Settings.level: 4294967496 is out of range"), std::string::npos) << error;

    write("data/Huge.json", R"({ "type": "Settings", "fields": { "level": 1e400 } })");
    EXPECT_FALSE(loader->loadData("Huge", &error));
    EXPECT_NE(error.find("data/Huge.json: at (Settings).fields.level: 1e400 is out of range"), std::string::npos) << error;

    // This index is 2^32, which would wrap to 0 and pass for a valid scene index if it were cut to
    // 32 bits.
    write("build.json", R"({"scenes":[{"index":4294967296,"name":"A","file":"s.json"}]})");
    std::vector<SceneEntry> list;
    auto listError = loader->loadBuildList(list);
    ASSERT_TRUE(listError);
    EXPECT_NE(listError->find("scenes[0].index: 4294967296 is out of range"), std::string::npos) << *listError;
    // A number is not turned into text for a string entry, so the 5 is an error and not a scene
    // named "5".
    write("build.json", R"({"scenes":[{"index":0,"name":5,"file":"s.json"}]})");
    listError = loader->loadBuildList(list);
    ASSERT_TRUE(listError);
    EXPECT_NE(listError->find("scenes[0].name: expected a string"), std::string::npos) << *listError;

    // Script text goes through the same field setter.
    Gadget g;
    const FieldType& count = *typeInfoOf<Gadget>().findField("count")->type;
    const FieldType& title = *typeInfoOf<Gadget>().findField("title")->type;
    const FieldType& speed = *typeInfoOf<Gadget>().findField("speed")->type;
    // The field type and the address are passed separately, so both must belong to the same field.
    auto setError = SceneLoader::setFieldFromText(count, &g.count, "99999999999", nullptr);
    ASSERT_TRUE(setError);
    EXPECT_NE(setError->find("99999999999 is out of range for an int"), std::string::npos) << *setError;
    // A refused value leaves the field as it was.
    EXPECT_EQ(g.count, 0);
    setError = SceneLoader::setFieldFromText(speed, &g.speed, "1e400", nullptr);
    ASSERT_TRUE(setError);
    EXPECT_NE(setError->find("1e400 is out of range"), std::string::npos) << *setError;
    // The field's type decides how text is read: what is out of range for a float is ordinary text
    // for a string.
    EXPECT_FALSE(SceneLoader::setFieldFromText(title, &g.title, "1e400", nullptr));
    EXPECT_EQ(g.title, "1e400");
    // The lowest 32-bit int must still be accepted. One less, -2147483649, is among the refused
    // cases above.
    EXPECT_FALSE(SceneLoader::setFieldFromText(count, &g.count, "-2147483648", nullptr));
    EXPECT_EQ(g.count, -2147483648);
}

// A component or data asset that checks itself sees the file's final values
// (overrides included) and a refusal names the file, the object and the field.
TEST_F(SceneLoaderTest, ComponentsAndDataAssetsThatCheckThemselvesRefuseBadData) {
    write("prefabs/counter.json", R"({ "name": "Counter", "components": [ { "type": "Tally", "key": "TotalB" } ] })");
    // This prefab carries a bad key on purpose. The last case loads it with an override that
    // replaces the key, which works only if the check waits until overrides are applied.
    write("prefabs/broken.json", R"({ "name": "Broken", "components": [ { "type": "Tally", "key": "Bad" } ] })");
    struct Case {
        const char* label;
        const char* scene;
        const char* names;  // empty: the scene loads
    } cases[] = {
        {"as set", R"({ "objects": [ { "name": "Farm", "components": [ { "type": "Tally", "key": "TotalB" } ] } ] })", ""},
        {"misspelt", R"({ "objects": [ { "name": "Farm", "children": [ { "name": "Shed", "components": [ { "type": "Tally", "key": "TotlaB" } ] } ] } ] })",
         "s.json: /Farm/Shed:Tally: key \"TotlaB\" is not a known key"},
        {"misspelt by an override", R"({ "objects": [ { "prefab": "counter", "set": { ".:Tally.key": "TotalC" } } ] })",
         "key \"TotalC\""},
        {"mended by an override", R"({ "objects": [ { "prefab": "broken", "set": { ".:Tally.key": "TotalA" } } ] })", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto err = load(c.scene);
        // Tests the first character, so an empty text marks a case that must load.
        if (!*c.names) {
            EXPECT_FALSE(err) << *err;
            continue;
        }
        ASSERT_TRUE(err);
        EXPECT_NE(err->find(c.names), std::string::npos) << *err;
    }
    write("data/Keys.json", R"({ "type": "KeyedSettings", "fields": { "key": "TotalZ" } })");
    std::string error;
    EXPECT_FALSE(loader->loadData("Keys", &error));
    EXPECT_NE(error.find("data/Keys.json"), std::string::npos) << error;
    EXPECT_NE(error.find("key \"TotalZ\""), std::string::npos) << error;
}

TEST_F(SceneLoaderTest, DataAssetsLoadByName) {
    write("data/Hub.json", R"({ "type": "Settings", "fields": { "level": 4 } })");
    auto asset = loader->loadData("Hub");
    ASSERT_TRUE(asset);
    // loadData hands back the base type, and the "type" entry in the file selects the real one.
    // The pointer is valid only while asset keeps the object alive.
    auto* s = dynamic_cast<Settings*>(asset.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->level, 4);
    EXPECT_EQ(s->key, "default");
    std::string error;
    EXPECT_FALSE(loader->loadData("Nope", &error));
    EXPECT_NE(error.find("data/Nope.json"), std::string::npos);
}

TEST_F(SceneLoaderTest, AsyncLoadHoldsActivationAtNinetyPercent) {
    write("a.json", R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget" } ] } ] })");
    // Both entries share one file, so the tests below tell the scenes apart by index and name, not
    // by content.
    engine.scenes().setBuildList({{0, "Zero", "a.json"}, {1, "One", "a.json"}});
    // The builder returns the loader's error, or nothing on success. It captures by reference, so
    // the fixture's loader must outlive any load that the engine runs.
    engine.scenes().setBuilder([&](const SceneEntry& e, Scene& s) { return loader->loadScene(e.file, s); });
    auto op = engine.scenes().loadAsync(1);
    // Must be set before the first frame runs, so that the load cannot activate in the meantime.
    op->allowActivation = false;
    engine.runFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // Minus one means that no scene from the build list is active yet.
    EXPECT_EQ(engine.scenes().activeIndex(), -1);
    op->allowActivation = true;
    engine.frame(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine.scenes().activeName(), "One");
    EXPECT_TRUE(engine.find("/A")->getComponent<Gadget>()->created);

    // True means only that the request was accepted; the switch itself comes with the next frame.
    EXPECT_TRUE(engine.scenes().load("Zero"));
    EXPECT_EQ(engine.scenes().activeIndex(), 1) << "a load takes effect at the end of the frame";
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.scenes().activeIndex(), 0);
    // The build list has only indices 0 and 1, so this is refused at once.
    EXPECT_FALSE(engine.scenes().load(9));
}

}  // namespace
