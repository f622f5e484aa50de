#pragma once
// One running copy of the game per data folder, as on a phone and as desktop
// players expect: the running copy holds an advisory lock (flock) on the data
// folder itself for as long as it runs. A second copy started on the same
// folder finds the lock taken and is told so, instead of racing the first one
// over the settings store.
//
// The folder itself is locked, not a file in it: a lock file can be deleted
// under a running copy, replaced by a folder or a dangling link, or belong to
// another user, and each of those used to let a second copy through. The
// folder is where the store lives, so whoever holds it holds the store. The
// holder's process id goes into <data folder>/furrow.lock, for the second
// copy's message only.
//
// The kernel drops the lock when the process ends however it ends (a crash,
// a kill), so a stale lock never keeps the game from starting. The
// descriptor is closed on exec, so a link opener started by the game does
// not carry the lock along.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace furrow {

class DataFolderLock {
public:
    static constexpr std::string_view kFileName = "furrow.lock";

    struct Refused {
        bool otherCopy = false;  // false: the folder cannot be locked at all
        std::string reason;      // names the folder
    };

    // Takes the lock on `folder`, or says why it could not be had.
    static std::variant<DataFolderLock, Refused> take(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace furrow
