// Opening links with the system opener leaves no child process behind: each
// opened link used to stay a zombie of the game for the rest of the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/platform/Platform.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

using namespace furrow;

namespace {

// Puts a stand-in `xdg-open` first on PATH for the test's length.
class FakeOpener {
public:
    FakeOpener() {
        // An opener that does nothing and ends at once, and stays quiet if it
        // starts only after this folder is gone.
        std::filesystem::create_symlink("/bin/true", dir_ / "xdg-open");
        const char* old = std::getenv("PATH");
        oldPath_ = old ? old : "";
        ::setenv("PATH", (dir_.path().string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", oldPath_.c_str(), 1); }

private:
    test::TempDir dir_;
    std::string oldPath_;
};

TEST(LinkOpener, EveryOpenedLinkLeavesNoChildBehind) {
    test::LogCapture logs;
    FakeOpener opener;
    Platform::setUrlOpener(nullptr);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Platform::openUrl("https://example.com/page" + std::to_string(i)));
    // WNOWAIT only looks: a child still running or exited but not reaped shows here.
    siginfo_t info{};
    const int rc = ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT);
    EXPECT_EQ(rc, -1) << "a child of the game is left (pid " << info.si_pid << ")";
    EXPECT_EQ(errno, ECHILD);
    EXPECT_TRUE(logs.errors().empty());
}

}  // namespace
