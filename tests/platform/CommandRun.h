#pragma once
// Runs a shell command and keeps what it printed (stdout and stderr) and its
// exit code; -1 when it did not exit normally.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace furrow::test {

struct CommandRun {
    int exitCode = -1;
    std::string output;
};

inline CommandRun runCommand(const std::string& command) {
    CommandRun run;
    const std::string withErrors = command + " 2>&1";
    FILE* p = popen(withErrors.c_str(), "r");
    if (!p) return run;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) run.output += buf;
    const int status = pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace furrow::test
