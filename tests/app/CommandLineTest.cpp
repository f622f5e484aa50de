// The executable's command line: arguments that would be ignored, fall back
// somewhere unexpected or never end are refused with a clear message and a
// non-zero exit, before any game time runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/platform/TempDir.h"

namespace {

// An exit code of -1 means that no normal exit was seen. If the pipe cannot be opened the output
// is empty too, so a refusal test still fails, on its missing message.
struct GameRun {
    int exitCode = -1;
    std::string output;
};

// Runs the game binary with `args`; `timeout` ends a run that would never stop.
GameRun runGame(const std::string& args) {
    // The line goes through a shell, so callers must quote their arguments for it; that is also
    // how \"\" reaches the game as an empty argument. Standard error is merged in because messages
    // are looked for in one text.
    const std::string cmd = "timeout 60 " + std::string(FURROW_BINARY) + " --headless " + args + " 2>&1";
    GameRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    // A line longer than 511 characters arrives in pieces, which are simply joined. Reading to the
    // end before closing keeps the game from blocking on a full pipe.
    char buf[512];
    while (fgets(buf, sizeof buf, p)) run.output += buf;
    const int status = pclose(p);
    // The status from pclose is a wait status, and its exit code means something only after a
    // normal exit.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The last field is a fragment of the message, not the whole of it.
struct BadArgs {
    const char* label;
    std::string args;  // "{data}" is the test's data folder, which holds a file "plain-file"
    const char* mustMention;
};

// GoogleTest finds this by argument type and prints the label in place of the struct's raw bytes.
void PrintTo(const BadArgs& c, std::ostream* os) { *os << c.label; }

class CommandLineRefuses : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineRefuses, WithAMessageAndANonZeroExit) {
    furrow::test::TempDir data;
    std::string args = GetParam().args;
    // Every placeholder is replaced, as one case names the folder twice. The search starts over
    // each time and ends because the folder's path does not itself contain the placeholder.
    for (auto at = args.find("{data}"); at != std::string::npos; at = args.find("{data}"))
        args.replace(at, 6, data.path().string());
    // The file must exist before the run, since two cases use it as a data folder or as the parent
    // of one.
    furrow::test::writeFile(data / "plain-file", "not a folder");
    const GameRun run = runGame(args);
    EXPECT_NE(run.exitCode, 0) << run.output;
    // The timeout command exits with 124 when it has to stop a run. That is non-zero as well, so
    // without this check a game that hung would count as having refused.
    EXPECT_NE(run.exitCode, 124) << "the run had to be stopped:\n" << run.output;
    EXPECT_NE(run.output.find(GetParam().mustMention), std::string::npos) << run.output;
}

// Ranges are tried just past their ends: modes 0 and 5 around 1 to 4, and level 8 where the fourth
// mode ends at 7. The value 1e308 is finite, so a test for infinity alone would let it through.
// The name of 300 letters exceeds the 255 bytes that common Linux file systems allow.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineRefuses,
    ::testing::Values(BadArgs{"ModeBelowRange", "--data-dir {data} --mode -1", "--mode: Value -1 not in range 1 to 4"},
                      BadArgs{"ModeZeroWithLevel", "--data-dir {data} --mode 0 --level 5", "--mode: Value 0 not in range"},
                      BadArgs{"ModePastRange", "--data-dir {data} --mode 5", "--mode: Value 5 not in range"},
                      BadArgs{"LevelWithoutMode", "--data-dir {data} --level 5", "--level requires --mode"},
                      BadArgs{"NegativeLevel", "--data-dir {data} --mode 1 --level -2", "--level: Value -2 not in range"},
                      BadArgs{"LevelPastTheFourthModes", "--data-dir {data} --mode 4 --level 8", "there is no level 8 in mode 4 (0 to 7)"},
                      BadArgs{"TractorWithoutMode", "--data-dir {data} --tractor 2", "--tractor requires --mode"},
                      BadArgs{"NegativeTractor", "--data-dir {data} --mode 1 --tractor -1", "there is no tractor -1"},
                      BadArgs{"EmptyDataDir", "--data-dir \"\" --frames 1", "--data-dir: must not be empty"},
                      BadArgs{"ScriptIsAFolder", "--data-dir {data} --script {data}", "is a folder, not a script file"},
                      BadArgs{"ScriptMissing", "--data-dir {data} --script /nonexistent/s.txt", "not a script file"},
                      BadArgs{"InfiniteSeconds", "--data-dir {data} --seconds inf", "--seconds wants a number of seconds"},
                      BadArgs{"AbsurdSeconds", "--data-dir {data} --seconds 1e308", "--seconds wants a number of seconds"},
                      BadArgs{"SecondsNotANumber", "--data-dir {data} --seconds nan", "--seconds wants a number of seconds"},
                      BadArgs{"NegativeFrames", "--data-dir {data} --frames -3", "--frames wants a number of frames"},
                      BadArgs{"DataDirIsAFile", "--data-dir {data}/plain-file --frames 1", "plain-file is a file, not a folder"},
                      BadArgs{"DataDirInsideAFile", "--data-dir {data}/plain-file/inner --frames 1", "cannot make the folder"},
                      BadArgs{"DataDirNameTooLong", "--data-dir {data}/" + std::string(300, 'n') + " --frames 1",
                              "the name is too long for this system"},
                      BadArgs{"EmptyScene", "--data-dir {data} --scene \"\" --frames 1", "--scene: must not be empty"},
                      BadArgs{"NegativePerfLog", "--data-dir {data} --perf-log=-5 --frames 1",
                              "--perf-log: wants a number of seconds above 0, at most 3600, not -5"},
                      BadArgs{"PerfLogNotANumber", "--data-dir {data} --perf-log=inf --frames 1",
                              "--perf-log: wants a number of seconds above 0"}),
    [](const auto& info) { return std::string(info.param.label); });

// The counterpart to the refusals: a game that turned down everything would pass those and fail
// here.
TEST(CommandLine, AGoodRunStillEndsWell) {
    furrow::test::TempDir data;
    const GameRun run = runGame("--data-dir " + data.path().string() + " --seconds 0.5 --frames 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// A level of the fourth mode plays itself to its complete screen and says so.
TEST(CommandLine, TheFourthModePlaysItselfToTheCompleteScreen) {
    furrow::test::TempDir data;
    // No frame or time limit is given, so the run must end by itself; one still playing after 60
    // seconds would return 124 and fail.
    const GameRun run = runGame("--data-dir " + data.path().string() + " --autoplay --mode 4 --level 1 --tractor 0");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The line repeats the level as it was passed, counted from 0, unlike the analytics names,
    // which add one.
    EXPECT_NE(run.output.find("autoplay: complete: mode 4 level 1"), std::string::npos) << run.output;
}

}  // namespace
