// The scenario driver and the game's start-up, run as the executable runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/script/Scenario.h"
#include "engine/settings/SettingsStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

using namespace furrow;

namespace {

class ScriptCounter : public Component {
public:
    int count = 0;
    std::string label;
    void Add(int n) { count += n; }
    void Reset() { count = 0; }
    void onUpdate() override { ++frames; }
    int frames = 0;
    static void reflect(Reflector<ScriptCounter>& r) {
        r.field("count", &ScriptCounter::count).field("label", &ScriptCounter::label).field("frames", &ScriptCounter::frames);
        r.op("Add", &ScriptCounter::Add).op("Reset", &ScriptCounter::Reset);
    }
};

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::global().add<ScriptCounter>();
        options.dataDir = dir.path().string();
        options.assetDir = (std::filesystem::path(FURROW_TEST_DIR) / "data" / "assets").string();
        runtime = std::make_unique<Runtime>(options, out);
        ASSERT_TRUE(runtime->start());
    }
    Scenario::Result run(const std::string& text) { return runtime->scenario().run(text, "t.txt"); }

    test::TempDir dir;
    test::LogCapture logs;
    RuntimeOptions options;
    std::ostringstream out;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(ScenarioTest, DrivesScenesOperationsFieldsAndPrefs) {
    auto r = run(R"(# a comment line
expect scene First
expect /Counter ScriptCounter.count 2
call /Counter ScriptCounter.Add 5
expect /Counter ScriptCounter.count 7
set /Counter ScriptCounter.label "two words"
print /Counter ScriptCounter.label
pref set int Coins 41
pref set string Name "Old MacDonald"
pref get Coins
pref get Name
pref has Missing
expect active /Hidden false
active /Hidden true
expect active /Hidden true
expect /Hidden active == true
print /Hidden position
expect /Hidden position == [0, 0, 0]
expect /Counter ScriptCounter.count == 7.0
load 1
expect scene Second
expect active /Barn true
expect /Counter active == false
)");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(out.str(),
              "/Counter ScriptCounter.label = two words\n"
              "pref Coins = 41\n"
              "pref Name = Old MacDonald\n"
              "pref Missing is not set\n"
              "/Hidden position = [0, 0, 0]\n");
    EXPECT_EQ(runtime->store().getInt("Coins"), 41);
}

TEST_F(ScenarioTest, FailuresNameTheLineAndWhatWasFound) {
    struct Case {
        const char* script;
        int line;
        const char* error;
    } cases[] = {
        {"frames 1\nexpect /Counter ScriptCounter.count 3\n", 2,
         "t.txt:2: expect /Counter ScriptCounter.count 3: /Counter ScriptCounter.count = 2"},
        {"call /Nowhere ScriptCounter.Add 1", 1, "t.txt:1: call /Nowhere ScriptCounter.Add 1: no object /Nowhere"},
        {"call /Counter ScriptCounter.Fly", 1,
         "t.txt:1: call /Counter ScriptCounter.Fly: ScriptCounter has no operation Fly taking nothing"},
        {"\n\nload Broken", 3, "t.txt:3: load Broken: scene Broken did not load"},
        {"load 9", 1, "t.txt:1: load 9: no scene 9 in the build list"},
        {"speed 0\nadvance 1", 2, "t.txt:2: advance 1: the game clock is stopped; use \"advance <s> real\""},
        {"echo \"open", 1, "t.txt:1: echo \"open: a quoted argument is not closed"},
        {"pref set int Coins lots", 1, "t.txt:1: pref set int Coins lots: \"lots\" is not a whole number"},
    };
    for (const Case& c : cases) {
        auto r = run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_EQ(r.error, c.error);
    }
}

TEST_F(ScenarioTest, AdvanceRunsSimulatedFramesOnEitherClock) {
    ASSERT_TRUE(run("advance 1").ok);
    auto* counter = runtime->engine().find("/Counter")->getComponent<ScriptCounter>();
    EXPECT_NEAR(counter->frames, 61, 1);
    ASSERT_TRUE(run("speed 0\nadvance 0.5 real").ok);
    EXPECT_NEAR(counter->frames, 91, 1);
    EXPECT_NEAR(runtime->engine().clock().realTime(), 1.5, 0.05);
}

TEST_F(ScenarioTest, NetworkOverrideAndLogChecks) {
    auto r = run("net off\nlog\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Platform::networkReachability(), NetworkReachability::NotReachable);
    ASSERT_TRUE(run("net on").ok);
    EXPECT_EQ(Platform::networkReachability(), NetworkReachability::ViaLocalArea);
    run("net auto");
    ASSERT_TRUE(run("load Broken").ok == false);
    EXPECT_TRUE(run("expect log did not load").ok);
    EXPECT_FALSE(run("expect log did not load").ok) << "a line is matched only once";
}

TEST_F(ScenarioTest, ProgressSurvivesARestartWithoutSaving) {
    ASSERT_TRUE(run("pref set int TotalCoins 300").ok);
    runtime.reset();  // no save(): as if the process had been killed right after the write
    runtime = std::make_unique<Runtime>(options, out);
    ASSERT_TRUE(runtime->start());
    EXPECT_TRUE(run("expect pref TotalCoins 300").ok);
}

TEST(Executable, ScriptFailureExitsNonZeroWithTheLine) {
    test::TempDir dir;
    test::writeFile(dir / "s.txt", "expect scene 0\nexpect scene 1\n");
    const std::string cmd = std::string(FURROW_BINARY) + " --headless --data-dir " + dir.path().string() +
                            " --script " + (dir / "s.txt").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) text += buf;
    const int status = pclose(p);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(text.find("s.txt:2: expect scene 1: the active scene is 0 (Splash)"), std::string::npos) << text;
}

TEST(PlatformTest, OnlyPlainWebAddressesAreOpened) {
    test::LogCapture logs;
    std::vector<std::string> opened;
    Platform::setUrlOpener([&](const std::string& u) { opened.push_back(u); });
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://x.com/\"; rm -rf ~", false},
        {"--help", false},
        {"https://", false},
        {"https:///privacy", false},
        {"http://:8080/", false},
        {"https://?q=1", false},
        {"https://example.com/a\x01b", false},
        {"https://example.com/\x7f", false},
        {"https://example.com\n", false},
        {"https://exa\tmple.com", false},
        {"https://-bad.example.com", false},
        {"https://example.com:80x/", false},
        {"https://user@example.com:8080/a?b=1#c", true},
        {"https://[::1]:8080/", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::openUrl(c.url), c.ok) << c.url;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy", "http://example.com",
                                                "https://user@example.com:8080/a?b=1#c", "https://[::1]:8080/"}));
    Platform::setUrlOpener(nullptr);
}

TEST(PlatformTest, TextAssetsAreReadOnlyFromInsideTheAssetFolder) {
    test::LogCapture logs;
    Platform::setAssetFolder((std::filesystem::path(FURROW_TEST_DIR) / "data" / "assets").string());
    EXPECT_TRUE(Platform::loadTextAsset("build.json").has_value());
    EXPECT_TRUE(Platform::loadTextAsset("scenes/../build.json").has_value());
    for (const char* bad : {"../CMakeLists.txt", "/etc/passwd", "scenes/../../CMakeLists.txt", ""})
        EXPECT_FALSE(Platform::loadTextAsset(bad).has_value()) << bad;
    EXPECT_FALSE(Platform::loadTextAsset("nothing-here.json").has_value());
}

TEST(PlatformTest, DataFolderOverrideIsCreated) {
    test::TempDir dir;
    Platform::setDataFolder(dir / "nested/data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "nested/data"));
    EXPECT_EQ(Platform::dataFolder(), dir / "nested/data");
}

}  // namespace
