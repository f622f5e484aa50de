// The include-graph check that CI runs before building: a small tree of
// game/, engine/ and kits/ files for each case, and what the check must say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/CommandRun.h"
#include "tests/platform/TempDir.h"

namespace {

// Each case writes a small source tree into a temporary directory, runs the shell script over it
// as a child process, and judges the script by its exit code and printed text alone. The shared
// base files go down first and the case's own files after them, so a case lists just what it adds.
// An empty expected text stands for a tree that passes with exit code 0; any other text must
// appear in the output together with exit code 1.
furrow::test::CommandRun runCheck(const std::filesystem::path& root) {
    std::string cmd = "bash ";
    cmd += FURROW_TEST_DIR;
    cmd += "/../scripts/include-graph.sh ";
    cmd += root.string();
    return furrow::test::runCommand(cmd);
}

using Files = std::vector<std::pair<const char*, const char*>>;  // path, text

struct Case {
    const char* label;
    Files files;
    const char* mustSay;  // empty: the tree passes
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter, so it has to
// stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

// Every tree starts from a level file that includes the state and the sound.
const Files kBase = {
    {"game/state/Hub.h", "#pragma once\n"},
    {"game/sound/Sound.h", "#pragma once\n#include \"game/state/Hub.h\"\n"},
    {"game/play/Level.cpp", "#include \"game/play/Level.h\"\n#include \"game/sound/Sound.h\"\n"},
    {"game/play/Level.h", "#pragma once\n"},
    {"game/tasks/Volume.cpp", "#include \"game/play/Level.h\"\n"},
    {"engine/core/Clock.h", "#pragma once\n"},
    {"kits/vehicle/Car.h", "#include \"engine/core/Clock.h\"\n"},
};

class IncludeGraphTest : public ::testing::TestWithParam<Case> {};

TEST_P(IncludeGraphTest, SaysWhatRunsTheWrongWay) {
    const Case& c = GetParam();
    furrow::test::TempDir dir;
    // A copy, because the base list is shared by the cases and must stay as it is.
    Files all = kBase;
    all.insert(all.end(), c.files.begin(), c.files.end());
    for (const auto& [path, text] : all) {
        // An output stream does not create missing folders, so the parents come first; folders
        // that already exist are no error.
        std::filesystem::create_directories((dir / path).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the script reads it. A case file with the path of a base file would replace it.
        std::ofstream(dir / path) << text;
    }
    const furrow::test::CommandRun run = runCheck(dir.path());
    // Checked before the branch, so a failing tree must print its graph too. The edge comes from
    // Level.cpp in the base files, which includes the sound header.
    EXPECT_NE(run.output.find("play      -> sound"), std::string::npos) << "the graph is printed\n" << run.output;
    if (!*c.mustSay) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return;
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.mustSay), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeGraphTest,
    ::testing::Values(
        Case{"layered", {}, ""},
        Case{"play reaches a farm volume", {{"game/play/Pause.cpp", "#include \"game/tasks/Volume.h\"\n"}},
             "game/play/Pause.cpp:1 includes game/tasks/ (upwards)"},
        Case{"the ads reach the level", {{"game/ads/Offer.h", "#pragma once\n\n#include \"game/play/Level.h\"\n"}},
             "game/ads/Offer.h:3 includes game/play/ (upwards)"},
        Case{"two folders of a floor both ways",
             {{"game/util/Slot.h", "#include \"game/state/Hub.h\"\n"}, {"game/state/Keys.h", "#include \"game/util/Slot.h\"\n"}},
             "both ways on one floor"},
        Case{"a folder with no floor", {{"game/weather/Rain.h", "#pragma once\n"}}, "game/weather has no floor"},
        Case{"the engine reaches the game", {{"engine/core/Timer.cpp", "#include \"game/state/Hub.h\"\n"}},
             "engine/core/Timer.cpp:1: the engine knows nothing"},
        Case{"a kit reaches the game", {{"kits/minimap/Map.cpp", "#include \"game/play/Level.h\"\n"}},
             "kits/minimap/Map.cpp:1: the kits know nothing"},
        Case{"a delayed call by name", {{"game/tasks/Finish.cpp", "void f() {\n    invoke(\"GameDone\", 3.0f);\n}\n"}},
             "game/tasks/Finish.cpp:2: an operation called by name"}));

}  // namespace
