#pragma once
#include <string>

namespace engine {

// An exclusive lock on a data folder ("vorl.lock" inside it), held while the object
// lives. Two game processes on one folder would overwrite each other's progress; the
// second one fails to take the lock. The system drops the lock when a process dies.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& o) noexcept : _fd(o._fd) { o._fd = -1; }
    FolderLock& operator=(FolderLock&& o) noexcept;
    ~FolderLock();

    // False, with the reason in `error`, when another process holds the lock or the
    // lock file cannot be made.
    bool Acquire(const std::string& folder, std::string& error);
    void Release();
    bool held() const { return _fd >= 0; }

    static constexpr const char* FILE_NAME = "vorl.lock";

private:
    int _fd = -1;
};

}  // namespace engine
