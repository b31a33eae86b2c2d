/*
 * Reads and replaces whole files and handles what a crash or damage leaves behind. New content is
 * built in "<path>.tmp" beside the target, so the final rename stays within one directory.
 * Failures come back as false, nullopt or an empty string.
 */
#include "engine/core/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::path target(path);
    // An error here is not tested: if the folder is missing, the open below fails and reports it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // write() may take fewer bytes than offered: if 4 of 10 are taken, the next call offers the
    // remaining 6.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

size_t RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    size_t removed = 0;
    // Paths are collected first because deleting entries during the walk could disturb the
    // iterator.
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() == ".tmp" && it->is_regular_file(ec) && !it->is_symlink(ec)) stale.push_back(path);
    }
    for (const auto& path : stale)
        if (fs::remove(path, ec)) ++removed;
    return removed;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file gives an empty string, not nullopt, because the stream state is not checked
    // after this.
    ss << in.rdbuf();
    return ss.str();
}

std::string KeepAside(const std::string& path) {
    // Takes the first free number: with ".damaged-1" present the file becomes ".damaged-2". The
    // result is empty if the rename fails or all 999 names are taken.
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        return ec ? std::string() : aside;
    }
    return {};
}

}  // namespace engine
