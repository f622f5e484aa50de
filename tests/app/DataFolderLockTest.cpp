// One running copy per data folder: a second copy used to race the first over
// the settings store (a table made twice, writes refused, the wallet's adds
// lost). Now it stops at once with a message naming the folder.
#include <gtest/gtest.h>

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

// Three runtimes take turns on one folder: the first holds it, the second is refused while the
// first lives, and the third starts after the first is gone.
TEST(DataFolderLock, ASecondCopyOnTheSameFolderDoesNotStartAndLeavesTheStoreAlone) {
    test::TempDir dir;
    test::LogCapture logs;
    std::ostringstream out;
    // A static call, so it is not tied to one Runtime. It is made before each start that should
    // succeed and again at the end, to keep game state from carrying over.
    game::Game_Controller::unloadForTests();
    auto first = std::make_unique<Runtime>(optionsFor(dir), out);
    ASSERT_TRUE(first->start());
    first->store().setInt("TotalCoinsEarned", 500);
    logs.errors();

    {
        // Both copies live in this one process, so the lock has to conflict between two holders in
        // the same process, not just between processes.
        Runtime second(optionsFor(dir), out);
        EXPECT_FALSE(second.start());
        EXPECT_FALSE(second.store().isPersistent()) << "the second copy must not open the first one's store";
        const auto errors = logs.errors();
        ASSERT_FALSE(errors.empty());
        // Only the latest error is examined, so earlier log lines do not affect the result.
        EXPECT_NE(errors.back().find("another copy of Furrow"), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find(dir.path().string()), std::string::npos) << errors.back();
    }
    EXPECT_EQ(first->store().getInt("TotalCoinsEarned"), 500);
    // Destroying the first Runtime is what gives up the folder; the third could not start before
    // this.
    first.reset();
    game::Game_Controller::unloadForTests();

    Runtime third(optionsFor(dir), out);  // the folder is free again once the first copy ends
    EXPECT_TRUE(third.start());
    // The value comes back through a newly opened store, so it was kept on disk and survived the
    // refused start.
    EXPECT_EQ(third.store().getInt("TotalCoinsEarned"), 500);
    game::Game_Controller::unloadForTests();
}

TEST(DataFolderLock, TheExecutableExitsNonZeroNamingTheFolder) {
    test::TempDir dir;
    // Stays in scope to the end of the test, so this process holds the folder while the executable
    // runs. That is why the message must carry this process's own id.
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
    EXPECT_NE(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("another copy of Furrow (process " + std::to_string(getpid()) + ") is already running on the "
                        "data folder " + dir.path().string()),
              std::string::npos)
        << text;
    // The refusal has to come before the store is opened, as opening it would leave a database
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db")) << "nothing of the store was made";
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
