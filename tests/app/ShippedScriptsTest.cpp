// Every demo script the game ships (assets/demo/*.txt) runs to its end in the
// executable, as the README and the docs tell a player or a tester to run it,
// on a fresh data folder. A script left behind by a change of the screens
// fails here instead of in someone's hands (screens.txt once stopped at a
// mode card that had moved, and nothing noticed).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> shippedScripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(FURROW_ASSET_DIR) / "demo"))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedScript : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedScript, RunsToItsEndFromAFreshInstall) {
    furrow::test::TempDir data;
    const fs::path script = fs::path(FURROW_ASSET_DIR) / "demo" / GetParam();
    const std::string cmd = "timeout 300 " + std::string(FURROW_BINARY) + " --headless --data-dir " +
                            data.path().string() + " --script " + script.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    std::string failure;
    for (std::size_t at = output.find("furrow: "); at != std::string::npos; at = output.find("furrow: ", at + 1))
        failure += output.substr(at, output.find('\n', at) - at) + "\n";
    EXPECT_EQ(WEXITSTATUS(status), 0) << failure;
}

INSTANTIATE_TEST_SUITE_P(Demo, ShippedScript, ::testing::ValuesIn(shippedScripts()), [](const auto& info) {
    std::string name = info.param.substr(0, info.param.size() - 4);
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

}  // namespace
