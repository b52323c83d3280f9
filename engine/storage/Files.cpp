/*
 * Reads whole files under a byte limit and replaces files in one step. Both readers share
 * ReadCapped, and both typed writers go through WriteAtomic, which fills a temporary file named
 * after the process id and renames it over the target. A process killed before the rename leaves
 * that file behind; IsTemporaryName recognises its name and RemoveStaleTemporaries deletes it. The
 * writers share one piece of state, the counter of writes that are to fail for tests.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine::Files {

bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}
bool IsDirectory(const std::string& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

namespace {

// Simulated failures still to come; WriteAtomic takes one off for each write it fails.
int g_failWrites = 0;

// Reads at most maxBytes + 1 bytes: a device or a growing file never reads for ever.
template <class Out>
std::optional<Out> ReadCapped(const std::string& p, size_t maxBytes) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // A folder can be opened for reading but not read; it is refused here without a log line, as a
    // missing file is.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Out out;
    // The reported size only saves reallocations. The loop below counts the bytes really read,
    // since the file may grow or report no size.
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            Log::Error("[Files.Read] cannot read " + p + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        // Tested before the append, so `out` stays within the limit. With maxBytes 100, a file of
        // 100 bytes passes and one of 101 is refused.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            Log::Error("[Files.Read] " + p + " is larger than " + std::to_string(maxBytes) + " bytes; refused");
            return std::nullopt;
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

// The rename changes the folder, which syncing the file itself does not cover. Failures are
// ignored here, as the new file is already in place.
void SyncFolder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "a.txt" has an empty parent, which stands for the current folder.
    int dfd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

}  // namespace

std::optional<std::string> ReadText(const std::string& p, size_t maxBytes) { return ReadCapped<std::string>(p, maxBytes); }

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& p, size_t maxBytes) {
    return ReadCapped<std::vector<uint8_t>>(p, maxBytes);
}

void FailWritesForTest(int count) { g_failWrites = count; }

bool IsTemporaryName(const std::string& name) {
    size_t p = name.rfind(".tmp");
    // "a.json.tmp123" matches at 6 and has digits from 10 on, so it passes; ".tmp5" has no name in
    // front and "a.tmp" has no number, so both are rejected.
    if (p == std::string::npos || p == 0 || p + 4 == name.size()) return false;
    return std::all_of(name.begin() + static_cast<long>(p) + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int RemoveStaleTemporaries(const std::string& folder) {
    int removed = 0;
    for (const std::string& name : List(folder))
        if (IsTemporaryName(name) && Delete(Combine(folder, name))) ++removed;
    if (removed) Log::Info("[Files] removed " + std::to_string(removed) + " unfinished temporary file(s) in " + folder);
    return removed;
}

bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    // The caller that asks for the reason says it itself (once), not every attempt.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        else Log::Error("[Files.WriteAtomic] " + why);
        return false;
    };
    fs::path target(path);
    std::error_code ec;
    // The error is not looked at: if the folder is missing, the open below fails and reports it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Kept beside the target, so the rename stays within one file system; the process id keeps two
    // processes off the same temporary file.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail("cannot create " + tmp + ": " + std::strerror(errno));
    }
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    if (g_failWrites > 0) {
        --g_failWrites;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("write failed for " + path + ": " + std::strerror(ENOSPC));
    }
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno and would make the loop spin, so it is treated as a
        // full disk.
        if (w <= 0) {
            // Taken before close and unlink, which may change errno.
            int err = w < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("write failed for " + path + ": " + std::strerror(err));
        }
        // A write may be partial: if 60 of 100 bytes are taken, the next round starts at byte 60
        // with 40 left.
        p += w;
        left -= static_cast<size_t>(w);
    }
    // A failed sync (full disk, I/O error) means the data may never reach the disk.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot sync " + path + ": " + std::strerror(err));
    }
    // Comes after the sync, or a crash could leave the target's name on data that never reached
    // the disk.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("rename failed for " + path + ": " + std::strerror(err));
    }
    SyncFolder(path);
    return true;
}

bool WriteText(const std::string& path, const std::string& text) { return WriteAtomic(path, text.data(), text.size(), nullptr); }
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& b, std::string* error) {
    return WriteAtomic(path, b.data(), b.size(), error);
}

bool MakeDirectories(const std::string& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    // create_directories also returns false for a folder that already exists, so the result is
    // tested instead.
    return IsDirectory(p);
}
bool Delete(const std::string& p) {
    std::error_code ec;
    return fs::remove(p, ec);
}

bool DeleteRecursive(const std::string& path, const std::string& root) {
    std::error_code ec;
    // Both paths are resolved first, so "/data/a/../b" is compared as "/data/b" and links are
    // followed.
    fs::path r = fs::weakly_canonical(root, ec);
    fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // The check for '/' after the prefix matters: with root "/data/a", the path "/data/ab" shares
    // all 7 characters but has 'b' next, and is refused.
    auto rs = r.string(), ps = p.string();
    // Strictly inside the root, never the root itself.
    if (ps.size() <= rs.size() || ps.compare(0, rs.size(), rs) != 0 || ps[rs.size()] != '/') {
        Log::Error("[Files.DeleteRecursive] refused: " + path + " is outside " + root);
        return false;
    }
    fs::remove_all(p, ec);
    return !ec;
}

std::vector<std::string> List(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// An absolute `b` replaces `a`: "/x" with "/y" gives "/y".
std::string Combine(const std::string& a, const std::string& b) { return (fs::path(a) / b).string(); }

}  // namespace engine::Files
