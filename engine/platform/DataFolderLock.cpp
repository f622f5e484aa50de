/*
 * Keeps an exclusive flock for as long as one descriptor stays open. take() opens the file, tries
 * the lock and gives the descriptor to the object it returns; moves pass it on, and the last owner
 * closes it. The process id in the file serves only the refusal message.
 */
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
// The process id the holder wrote into the lock file, for the message.
std::string holderOf(int fd) {
    // "4321\n" becomes " (process 4321)"; an empty, unreadable or non-numeric file gives an empty
    // string, and the message goes without an id.
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos && !pid.empty() ? " (process " + pid + ")" : "";
}
}  // namespace

std::variant<DataFolderLock, DataFolderLock::Refused> DataFolderLock::take(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // No O_TRUNC here: the file may belong to a running holder, whose id holderOf still has to
    // read.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Refused{false, fmt::format("cannot make the lock file {}: {}", file.string(), std::strerror(errno))};
    // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of waiting for the holder
    // to exit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since the calls below may overwrite errno.
        const int error = errno;
        Refused refused;
        refused.otherCopy = error == EWOULDBLOCK;
        refused.reason = refused.otherCopy
                             ? fmt::format("another copy of Furrow{} is already running on the data folder {}; close "
                                           "it first, or give this one another folder with --data-dir",
                                           holderOf(fd), folder.string())
                             : fmt::format("cannot lock {}: {}", file.string(), std::strerror(error));
        ::close(fd);
        return refused;
    }
    const std::string pid = fmt::format("{}\n", ::getpid());
    // Emptied before writing: "678\n" over an old "12345\n" would leave "678\n5\n", which holderOf
    // rejects.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Only the message of a second copy reads it; the lock holds without it.
    }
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
