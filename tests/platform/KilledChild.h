#pragma once
// The forked child of the kill tests: it starts from a fresh copy of the kept
// store file (no journal left from the last child), opens the store through
// the write counter armed to kill at write point `killAt` (0: never), runs
// `body`, and ends; what `body` writes to the pipe it is given comes back to
// the parent with whether the child died by SIGKILL.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"
#include "tests/platform/WriteCounter.h"

namespace furrow::test {

struct KilledChild {
    bool killed = false;
    std::vector<char> told;  // what the child wrote to its pipe

    // Reads a value the child wrote at `offset` of what it told; false when it told less.
    template <class T>
    bool read(std::size_t offset, T& out) const {
        if (told.size() < offset + sizeof(T)) return false;
        std::memcpy(&out, told.data() + offset, sizeof(T));
        return true;
    }
};

// Writes `value` to the child's pipe, or ends the child when the pipe is gone.
template <class T>
void tellParent(int pipe, const T& value) {
    if (write(pipe, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(4);
}

inline KilledChild runKilledChild(Engine& engine, const std::filesystem::path& file, const std::filesystem::path& baseline,
                                  int killAt, const std::function<void(int pipe)>& body) {
    namespace fs = std::filesystem;
    for (const char* end : {"-wal", "-shm"}) fs::remove(file.string() + end);
    fs::copy_file(baseline, file, fs::copy_options::overwrite_existing);
    int ends[2];
    if (pipe(ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        WriteCounter::install();
        engine.setService<SettingsStore>(std::make_shared<SettingsStore>(file));
        WriteCounter::arm(killAt);
        body(ends[1]);
        _exit(0);
    }
    close(ends[1]);
    KilledChild run;
    char buf[64];
    for (ssize_t n; (n = ::read(ends[0], buf, sizeof buf)) > 0;) run.told.insert(run.told.end(), buf, buf + n);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

}  // namespace furrow::test
