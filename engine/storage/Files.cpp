#include "engine/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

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

std::optional<std::string> ReadText(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool WriteAtomic(const std::string& path, const void* data, size_t size) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("[Files.WriteAtomic] cannot create " + tmp);
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            Log::Error("[Files.WriteAtomic] write failed for " + path);
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    ::fsync(fd);
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        Log::Error("[Files.WriteAtomic] rename failed for " + path);
        return false;
    }
    return true;
}

bool WriteText(const std::string& path, const std::string& text) { return WriteAtomic(path, text.data(), text.size()); }
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& b) { return WriteAtomic(path, b.data(), b.size()); }

bool MakeDirectories(const std::string& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return IsDirectory(p);
}
bool Delete(const std::string& p) {
    std::error_code ec;
    return fs::remove(p, ec);
}

bool DeleteRecursive(const std::string& path, const std::string& root) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(root, ec);
    fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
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
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Combine(const std::string& a, const std::string& b) { return (fs::path(a) / b).string(); }

}  // namespace engine::Files
