#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace furrow {

namespace {
constexpr int kNoteFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// The process id the holder noted in furrow.lock, for the message; nothing
// when the note is missing or is not one.
std::string holderOf(int folder) {
    const int fd = ::openat(folder, std::string(DataFolderLock::kFileName).c_str(), O_RDONLY | kNoteFlags);
    if (fd < 0) return "";
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    std::string pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos && !pid.empty() ? " (process " + pid + ")" : "";
}

// Notes this process as the holder. Only a second copy's message reads it, so
// a note that cannot be written (a folder or a link in its place, another
// user's file, a read-only folder) changes nothing about the lock.
void noteHolder(int folder) {
    const int fd = ::openat(folder, std::string(DataFolderLock::kFileName).c_str(), O_WRONLY | O_CREAT | kNoteFlags, 0644);
    if (fd < 0) return;
    const std::string pid = fmt::format("{}\n", ::getpid());
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Nothing to do: see above.
    }
    ::close(fd);
}
}  // namespace

std::variant<DataFolderLock, DataFolderLock::Refused> DataFolderLock::take(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Refused{false, fmt::format("cannot lock the data folder {}: {}", folder.string(), std::strerror(errno))};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        Refused refused;
        refused.otherCopy = error == EWOULDBLOCK;
        refused.reason = refused.otherCopy
                             ? fmt::format("another copy of Furrow{} is already running on the data folder {}; close "
                                           "it first, or give this one another folder with --data-dir",
                                           holderOf(fd), folder.string())
                             : fmt::format("cannot lock the data folder {}: {}", folder.string(), std::strerror(error));
        ::close(fd);
        return refused;
    }
    noteHolder(fd);
    return DataFolderLock(fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Without this check, self-assignment would close the descriptor, drop the lock and keep the
    // dead number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

}  // namespace furrow
