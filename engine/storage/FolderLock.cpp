/*
 * Holds a data folder for one process through flock on a file inside it; the open descriptor in
 * _fd stands for the lock, so a move hands it over and leaves -1 behind.
 */
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/storage/Files.h"

namespace engine {

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
    if (this != &o) {
        Release();
        _fd = o._fd;
        o._fd = -1;
    }
    return *this;
}

FolderLock::~FolderLock() { Release(); }

bool FolderLock::Acquire(const std::string& folder, std::string& error) {
    // An earlier lock is dropped first, so a failed call leaves nothing held.
    Release();
    Files::MakeDirectories(folder);
    const std::string path = Files::Combine(folder, FILE_NAME);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB fails at once instead of waiting for the other holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "the data folder " + folder + " is in use by another vorl process"
                                     : "cannot lock the data folder " + folder + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    _fd = fd;
    return true;
}

void FolderLock::Release() {
    if (_fd >= 0) {
        ::flock(_fd, LOCK_UN);
        ::close(_fd);
    }
    // Makes a repeated Release do nothing, as when the destructor follows an explicit call.
    _fd = -1;
}

}  // namespace engine
