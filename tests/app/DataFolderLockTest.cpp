// One running copy per data folder: a second copy used to race the first over
// the settings store (a table made twice, writes refused, the wallet's adds
// lost). Now it only reads the saved progress, says why in one line and on
// screen, and writes nothing to the folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <variant>

#include "app/Runtime.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/settings/SettingsStore.h"
#include "game/state/Game_Controller.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

namespace furrow {
namespace {

RuntimeOptions optionsFor(const test::TempDir& dir) {
    RuntimeOptions options;
    options.dataDir = dir.path().string();
    return options;
}

// A second copy on the folder shows the progress saved there and writes
// nothing: it used to run on with a store of its own (or, when the lock file
// could not be made, on the same store) and wipe the first copy's earnings.
TEST(DataFolderLock, ASecondCopyShowsTheSavedProgressAndWritesNothing) {
    test::TempDir dir;
    test::LogCapture logs;
    std::ostringstream out;
    game::Game_Controller::unloadForTests();
    auto first = std::make_unique<Runtime>(optionsFor(dir), out);
    ASSERT_TRUE(first->start());
    first->store().setInt("TotalCoinsEarned", 500);
    logs.errors();

    {
        Runtime second(optionsFor(dir), out);
        EXPECT_TRUE(second.start()) << "the second copy runs, read-only";
        EXPECT_FALSE(second.store().isPersistent());
        EXPECT_EQ(second.store().getInt("TotalCoinsEarned"), 500) << "the saved progress is shown";
        ASSERT_TRUE(second.store().notKeptBecause());
        EXPECT_NE(second.store().notKeptBecause()->find("another copy of Furrow"), std::string::npos);
        std::string said;
        for (const std::string& e : logs.errors())
            if (said.empty() && e.find("another copy of Furrow") != std::string::npos) said = e;
        EXPECT_NE(said.find(dir.path().string()), std::string::npos) << said;
        EXPECT_NE(said.find("keeps none of its own"), std::string::npos) << said;
        second.store().setInt("TotalCoinsEarned", 0);
        second.store().addInt("Gems", 3);
    }
    EXPECT_EQ(first->store().getInt("TotalCoinsEarned"), 500);
    first->store().addInt("TotalCoinsEarned", 1);
    first.reset();
    game::Game_Controller::unloadForTests();

    Runtime third(optionsFor(dir), out);  // the folder is free again once the first copy ends
    EXPECT_TRUE(third.start());
    EXPECT_TRUE(third.store().isPersistent());
    EXPECT_FALSE(third.store().notKeptBecause());
    EXPECT_EQ(third.store().getInt("TotalCoinsEarned"), 501);
    EXPECT_FALSE(third.store().hasKey("Gems")) << "nothing of the second copy reached the file";
    game::Game_Controller::unloadForTests();
}

TEST(DataFolderLock, TheExecutableSaysWhyAndLeavesTheFolderAlone) {
    test::TempDir dir;
    auto held = DataFolderLock::take(dir.path());
    ASSERT_TRUE(std::holds_alternative<DataFolderLock>(held));
    const std::string cmd = "timeout 60 " + std::string(FURROW_BINARY) + " --headless --frames 1 --data-dir " +
                            dir.path().string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) text += buf;
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("another copy of Furrow (process " + std::to_string(getpid()) + ") is already running on the "
                        "data folder " + dir.path().string()),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("this run only reads the saved progress and keeps none of its own"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db")) << "nothing of the store was made";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), std::string(DataFolderLock::kFileName))
            << "the second copy wrote nothing to the folder, not even its log";
}

// Whatever becomes of the lock file, the folder stays locked: each of these
// used to let a second copy run on the same store.
struct Bypass {
    const char* name;
    void (*make)(const std::filesystem::path& lockFile);
};
void PrintTo(const Bypass& b, std::ostream* os) { *os << b.name; }

class DataFolderLockBypass : public ::testing::TestWithParam<Bypass> {};

TEST_P(DataFolderLockBypass, StillStopsASecondCopy) {
    test::TempDir dir;
    auto first = DataFolderLock::take(dir.path());
    ASSERT_TRUE(std::holds_alternative<DataFolderLock>(first));
    GetParam().make(dir / std::string(DataFolderLock::kFileName));
    auto second = DataFolderLock::take(dir.path());
    ASSERT_TRUE(std::holds_alternative<DataFolderLock::Refused>(second));
    EXPECT_TRUE(std::get<DataFolderLock::Refused>(second).otherCopy) << std::get<DataFolderLock::Refused>(second).reason;
}

INSTANTIATE_TEST_SUITE_P(
    LockFile, DataFolderLockBypass,
    ::testing::Values(Bypass{"Deleted", [](const std::filesystem::path& f) { std::filesystem::remove(f); }},
                      Bypass{"ReplacedByAFolder",
                             [](const std::filesystem::path& f) {
                                 std::filesystem::remove(f);
                                 std::filesystem::create_directory(f);
                             }},
                      Bypass{"ADanglingLink",
                             [](const std::filesystem::path& f) {
                                 std::filesystem::remove(f);
                                 std::filesystem::create_symlink("/nonexistent/furrow.lock", f);
                             }},
                      Bypass{"ANoteOfGarbage", [](const std::filesystem::path& f) { test::writeFile(f, "\x7f\x01 x"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The lock file belongs to another user and this player may not open it: the
// player's copy (a child that drops to "nobody", since the tests run as root)
// is still stopped by the folder's lock, and is told by whom.
TEST(DataFolderLock, ALockFileOfAnotherUserStillStopsASecondCopy) {
    test::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    auto first = DataFolderLock::take(dir.path());
    ASSERT_TRUE(std::holds_alternative<DataFolderLock>(first));
    ASSERT_EQ(chmod((dir / std::string(DataFolderLock::kFileName)).c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        auto second = DataFolderLock::take(dir.path());
        const auto* refused = std::get_if<DataFolderLock::Refused>(&second);
        _exit(refused && refused->otherCopy ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A running copy whose lock file was deleted under it still holds the folder.
TEST(DataFolderLock, DeletingTheLockFileUnderARunningCopyLetsNoSecondOneWrite) {
    test::TempDir dir;
    test::LogCapture logs;
    std::ostringstream out;
    game::Game_Controller::unloadForTests();
    Runtime first(optionsFor(dir), out);
    ASSERT_TRUE(first.start());
    first.store().setInt("TotalCoinsEarned", 800);
    std::filesystem::remove(dir / std::string(DataFolderLock::kFileName));
    {
        Runtime second(optionsFor(dir), out);
        EXPECT_FALSE(second.store().isPersistent());
        EXPECT_EQ(second.store().getInt("TotalCoinsEarned"), 800);
        second.store().setInt("TotalCoinsEarned", 5);
    }
    SettingsStore::Options look;
    look.readOnlyBecause = "a look from the test";
    EXPECT_EQ(SettingsStore(dir / "settings.db", look).getInt("TotalCoinsEarned"), 800);
    game::Game_Controller::unloadForTests();
}

// The kernel drops the lock with the process, however it ends.
TEST(DataFolderLock, ACopyThatWasKilledLeavesTheFolderFree) {
    test::TempDir dir;
    // The child leaves only through a signal or _exit, so it never runs the destructors and exit
    // handlers it inherited from the test process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto lock = DataFolderLock::take(dir.path());
        if (!std::holds_alternative<DataFolderLock>(lock)) _exit(1);
        // SIGKILL cannot be caught, so the lock's destructor gets no chance to release anything.
        // The _exit below is reached only if raising the signal fails.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by signal proves the child had the lock: had it failed to take it, it would have
    // exited normally with 1.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The file outlives its holder, so its presence alone does not mean the folder is taken.
    EXPECT_TRUE(std::filesystem::exists(dir / std::string(DataFolderLock::kFileName)));
    EXPECT_TRUE(std::holds_alternative<DataFolderLock>(DataFolderLock::take(dir.path())));
}

}  // namespace
}  // namespace furrow
