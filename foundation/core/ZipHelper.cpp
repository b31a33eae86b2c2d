/*
 * Packs folders into zip archives and unpacks archives through libzip. Unpacking runs in stages:
 * the archive's entries are checked into a plan, the planned targets are checked against what is
 * on disk, the files are written to a staging folder, and then they are renamed into place. The
 * public entry points record or read the shared settings under s_Lock and meet in RunUnZip or
 * RunZip, which turn exceptions into a log line, a return value and a callback. Callbacks run with
 * s_Lock released, so they may call back into the class.
 */
#include "foundation/core/ZipHelper.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Player.h"
#include "foundation/core/Log.h"

namespace fs = std::filesystem;

namespace K_SDK {

namespace {
constexpr size_t kCopyBuffer = 2048;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string ZipError(zip_t* archive) { return archive ? zip_strerror(archive) : "no archive"; }

// For failures that leave no archive to ask, such as a failed open, where only a code is returned.
// The text is copied into the string before zip_error_fini releases the error it belongs to.
std::string ZipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Names that could land outside the target: absolute, drive-prefixed, with a ".." segment or a
// backslash (a separator on other systems), or empty.
bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    size_t firstEnd = name.find('/');
    if (name.substr(0, firstEnd).find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// Only plain files and folders are unpacked; links and devices are refused.
bool IsPlainEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return true;
    // A Unix entry keeps its mode in the upper 16 bits. A link with mode 0120777 has type S_IFLNK
    // and is refused, 0100644 is a regular file, and type 0 means no type was recorded, which is
    // accepted.
    mode_t mode = static_cast<mode_t>(attributes >> 16);
    mode_t type = mode & S_IFMT;
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

// Whether path is root or lies inside it.
bool IsUnder(const fs::path& path, const fs::path& root) {
    // Purely a comparison of names, so both paths must be resolved first where links matter. With
    // root "/a", "/a/b" gives "b" and passes, "/a" gives "." and passes, and "/ab" gives "../ab"
    // and fails.
    fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

struct PlannedEntry {
    zip_uint64_t index = 0;
    zip_uint64_t size = 0;
    std::string dir;   // relative, "" or ending with "/"
    std::string file;  // empty for a folder entry or a repeated name
};

// Owns the handle of an archive opened for reading and discards it on every way out, exceptions
// included. Copying is barred because two owners would discard the same handle twice.
class Archive {
public:
    explicit Archive(zip_t* archive) : m_archive(archive) {}
    ~Archive() {
        if (m_archive) zip_discard(m_archive);
    }
    Archive(const Archive&) = delete;
    zip_t* get() const { return m_archive; }

private:
    zip_t* m_archive;
};

// Validates every entry before anything is written: a refused archive leaves no trace.
std::vector<PlannedEntry> Plan(zip_t* archive, const std::string& filter, uint64_t maxBytes, uint64_t maxEntries) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) throw std::runtime_error("cannot list the archive: " + ZipError(archive));
    if (static_cast<uint64_t>(count) > maxEntries)
        throw std::runtime_error("archive holds " + std::to_string(count) + " entries, more than " +
                                 std::to_string(maxEntries));
    std::vector<PlannedEntry> plan;
    std::set<std::string> written;
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const char* raw = zip_get_name(archive, i, 0);
        if (!raw) throw std::runtime_error("unreadable entry name: " + ZipError(archive));
        std::string name = raw;
        // These are substring matches on the whole path, so a nested archive or anything below
        // "__MACOSX/" is dropped. Skipped entries are not unpacked, so they add nothing to the
        // byte total, though they do count towards maxEntries.
        if (Contains(name, "__MACOSX") || Contains(name, ".DS_Store") || Contains(name, ".zip")) continue;
        if (!filter.empty() && !Contains(name, filter.c_str())) continue;
        if (!IsSafeEntryName(name)) throw std::runtime_error("unsafe entry name '" + name + "'");
        if (!IsPlainEntry(archive, i)) throw std::runtime_error("entry '" + name + "' is not a plain file");
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw std::runtime_error("unreadable entry '" + name + "': " + ZipError(archive));
        total += stat.size;
        // The single size is tested as well because a huge one could wrap the sum round to a small
        // number. With a limit of 100, sizes 60 and 50 pass singly but fail at the total of 110.
        if (stat.size > maxBytes || total > maxBytes)
            throw std::runtime_error("archive unpacks to more than " + std::to_string(maxBytes) + " bytes");

        PlannedEntry entry;
        entry.index = i;
        entry.size = stat.size;
        size_t slash = name.rfind('/');
        entry.dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
        entry.file = slash == std::string::npos ? name : name.substr(slash + 1);
        if (entry.file == "Android") entry.file = "ZipAndroid";
        // The first entry of a repeated name wins; a later one keeps only its folder.
        if (!entry.file.empty() && !written.insert(entry.dir + entry.file).second) entry.file.clear();
        plan.push_back(std::move(entry));
    }
    // A name that is both a file and a folder ("x" and "x/y") would fail half-way through.
    for (const auto& entry : plan)
        for (size_t slash = entry.dir.find('/'); slash != std::string::npos; slash = entry.dir.find('/', slash + 1))
            if (written.count(entry.dir.substr(0, slash)))
                throw std::runtime_error("entry '" + entry.dir.substr(0, slash) + "' is both a file and a folder");
    return plan;
}

// Writes one entry to a path in the staging folder and throws unless exactly the declared number
// of bytes arrives. A partial file may stay behind on failure; Unpack's clean-up removes it with
// the folder.
void CopyEntry(zip_t* archive, const PlannedEntry& entry, const std::string& to) {
    zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
    if (!in) throw std::runtime_error("cannot read entry '" + entry.dir + entry.file + "': " + ZipError(archive));
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    char buffer[kCopyBuffer];
    uint64_t copied = 0;
    std::string error;
    for (;;) {
        zip_int64_t n = zip_fread(in, buffer, sizeof buffer);
        if (n < 0) {
            error = zip_file_strerror(in);
            break;
        }
        if (n == 0) break;
        copied += static_cast<uint64_t>(n);
        // The declared size was checked against the limit; data beyond it is a forged entry.
        if (copied > entry.size) {
            error = "more data than declared";
            break;
        }
        out.write(buffer, n);
    }
    // The reader is closed on the error paths too, and its close code is used only when reading
    // reported nothing, so the first error is the one thrown.
    int closed = zip_fclose(in);
    if (error.empty() && closed != 0) error = ZipError(closed);
    if (error.empty() && copied != entry.size) error = "less data than declared";
    // Closing flushes what is still buffered, so the stream is tested after it; tested earlier, a
    // full disk could go unnoticed.
    out.close();
    if (error.empty() && !out) error = "cannot write '" + to + "'";
    if (!error.empty()) throw std::runtime_error("entry '" + entry.dir + entry.file + "': " + error);
}

void Unpack(const std::string& zipPath, const std::string& targetDir, const std::string& filter, bool overWrite,
            uint64_t maxBytes, uint64_t maxEntries) {
    int code = 0;
    // No consistency check on open: it refuses repeated names, which are handled below.
    Archive archive(zip_open(zipPath.c_str(), ZIP_RDONLY, &code));
    if (!archive.get()) throw std::runtime_error("cannot open '" + zipPath + "': " + ZipError(code));
    std::vector<PlannedEntry> plan = Plan(archive.get(), filter, maxBytes, maxEntries);

    // Remembered so that a failed unpack removes a target folder it made itself but leaves one
    // that was already there.
    bool createdTarget = !fs::exists(targetDir);
    fs::create_directories(targetDir);
    // Links in the target path itself are resolved here, so that the resolved entry folders below
    // can be compared with it.
    const fs::path root = fs::canonical(targetDir);
    fs::path staging;
    auto cleanUp = [&] {
        std::error_code ec;
        if (!staging.empty()) fs::remove_all(staging, ec);
        if (createdTarget) fs::remove_all(root, ec);
    };
    try {
        // Links already in the target folder could still lead out of it.
        for (const auto& entry : plan) {
            // Resolves the part of the path that exists and normalises the rest, so a folder link
            // pointing elsewhere shows its real place.
            fs::path dir = fs::weakly_canonical(root / entry.dir);
            if (!IsUnder(dir, root))
                throw std::runtime_error("entry '" + entry.dir + entry.file + "' leads outside the target folder");
            if (!entry.file.empty() && fs::is_directory(fs::symlink_status(root / entry.dir / entry.file)))
                throw std::runtime_error("entry '" + entry.dir + entry.file + "' would replace a folder");
            // Climbs from the entry's folder up to the root. symlink_status notices a link even
            // when it is broken, while status follows it, so a link to a folder is accepted and
            // one to a file or to nothing is refused.
            for (fs::path at = root / entry.dir; IsUnder(at, root) && at != root; at = at.parent_path()) {
                auto status = fs::symlink_status(at);
                if (fs::exists(status) && !fs::is_directory(fs::status(at)))
                    throw std::runtime_error("entry '" + entry.dir + entry.file + "' needs a folder where a file is");
            }
        }
        // Entries go to a staging folder first and are moved into place only when all of them read well.
        std::string stagingTemplate = (root / ".unzip-XXXXXX").string();
        // mkdtemp writes the chosen name back into its argument, so it needs a writable,
        // zero-terminated buffer. The folder sits inside the target so that the later renames
        // normally stay on one file system.
        std::vector<char> name(stagingTemplate.begin(), stagingTemplate.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot create a staging folder in '" + targetDir + "'");
        staging = name.data();
        // Staged files are named by plan index ("0", "1" and so on), so entries with equal file
        // names in different folders do not collide and no subfolders are needed.
        for (size_t i = 0; i < plan.size(); ++i)
            if (!plan[i].file.empty()) CopyEntry(archive.get(), plan[i], (staging / std::to_string(i)).string());
    } catch (...) {
        cleanUp();
        throw;
    }
    // Past this point files are in place; a failure keeps them and drops only the staging folder.
    createdTarget = false;
    try {
        for (size_t i = 0; i < plan.size(); ++i) {
            const auto& entry = plan[i];
            fs::create_directories(root / entry.dir);
            if (entry.file.empty()) continue;
            fs::path to = root / entry.dir / entry.file;
            if (!overWrite && fs::exists(fs::symlink_status(to))) continue;
            // rename replaces an existing file in one step, and replaces a link itself instead of
            // writing through it.
            fs::rename(staging / std::to_string(i), to);
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

// The smallest valid archive: an end-of-central-directory record and nothing else.
const std::string kEmptyArchive("PK\x05\x06" + std::string(18, '\0'));
}  // namespace

void ZipHelper::Logs(std::string_view message) { Log::w("ZipHelper", message); }

// Each run reads the limits when it starts, so a change also reaches unzips that are queued but
// not yet begun.
void ZipHelper::SetUnZipLimits(uint64_t maxBytes, uint64_t maxEntries) {
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Described->s_MaxUnZipBytes = maxBytes;
    s_Described->s_MaxUnZipEntries = maxEntries;
}

void ZipHelper::AsyncUnZip(std::string zipPath, std::string targetDir, UnZipCallBack callBack,
                           std::string filterFileName) {
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        s_Described->m_UnZipFile = zipPath;
        s_Described->m_TargetDirectory = targetDir;
        s_Described->m_CallBack = callBack;
        s_Described->IsMainUnZip = false;
        s_Described->_filterFileName = filterFileName;
    }
    // Each call keeps its own settings and callback, so overlapping calls each complete once.
    engine::MainThreadQueue::RunAsync([zipPath = std::move(zipPath), targetDir = std::move(targetDir),
                                       callBack = std::move(callBack), filter = std::move(filterFileName)] {
        Logs("==开始异步解压!");
        RunUnZip(zipPath, targetDir, filter, true, true, callBack);
    });
}

// Takes no filter of its own: the one from the latest AsyncUnZip still applies, and it is empty
// before any. The callback has run by the time this returns.
void ZipHelper::UnZip(std::string zipPath, std::string targetDir, UnZipCallBack callBack) {
    std::string filter;
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        s_Described->m_UnZipFile = zipPath;
        s_Described->m_TargetDirectory = targetDir;
        s_Described->m_CallBack = callBack;
        s_Described->IsMainUnZip = true;
        filter = s_Described->_filterFileName;
    }
    Logs("==开始主线程解压!");
    RunUnZip(zipPath, targetDir, filter, true, false, callBack);
}

// Paths come from the arguments; the filter, the callback and the choice between a queued and a
// direct callback come from the latest AsyncUnZip or UnZip.
int ZipHelper::_UnZip(const std::string& ZipFile, const std::string& TargetDirectory, const std::string&, bool OverWrite) {
    std::string filter;
    bool queued;
    UnZipCallBack callBack;
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        filter = s_Described->_filterFileName;
        queued = !s_Described->IsMainUnZip;
        callBack = s_Described->m_CallBack;
    }
    return RunUnZip(ZipFile, TargetDirectory, filter, OverWrite, queued, callBack);
}

int ZipHelper::RunUnZip(const std::string& zipPath, const std::string& targetDir, const std::string& filter,
                        bool overWrite, bool queued, const UnZipCallBack& callBack) {
    // A write still waiting must not land on top of the files unpacked here.
    engine::FlushFileWrites();
    uint64_t maxBytes, maxEntries;
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        maxBytes = s_Described->s_MaxUnZipBytes;
        maxEntries = s_Described->s_MaxUnZipEntries;
    }
    bool ok = true;
    std::string message;
    try {
        Unpack(zipPath, targetDir, filter, overWrite, maxBytes, maxEntries);
    } catch (const std::exception& e) {
        ok = false;
        message = e.what();
    }
    if (!ok) Log::e("==解压错误:" + message);
    if (!callBack) return ok ? 0 : 1;
    if (queued)
        engine::MainThreadQueue::Enqueue([callBack, ok, message] { callBack(ok, message); });
    else
        callBack(ok, message);
    return ok ? 0 : 1;
}

void ZipHelper::AsyncZip(std::string dirPath, std::string zipFilePath, ZipCallBack callBack) {
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        s_Described->m_ZipFile = dirPath;
        s_Described->m_ZipFilePath = zipFilePath;
        s_Described->m_ZipCallBack = callBack;
    }
    engine::MainThreadQueue::RunAsync(
        [dirPath = std::move(dirPath), zipFilePath = std::move(zipFilePath), callBack = std::move(callBack)] {
            Logs("==开始异步压缩!");
            RunZip(dirPath, zipFilePath, callBack);
        });
}

bool ZipHelper::_ZipFile(const std::string& dirPath, const std::string& zipFilePath) {
    ZipCallBack callBack;
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        callBack = s_Described->m_ZipCallBack;
    }
    return RunZip(dirPath, zipFilePath, callBack);
}

// Failed checks fall through to the end like a failure while packing, so the callback is queued
// with false for them too.
bool ZipHelper::RunZip(const std::string& dirPath, const std::string& zipFilePath, const ZipCallBack& callBack) {
    bool ok = false;
    if (dirPath.empty()) {
        Logs("==要压缩的文件夹不能为空！");
    } else if (std::error_code ec; !fs::is_directory(dirPath, ec)) {
        Logs("==要压缩的文件夹不存在！");
    } else {
        // The saves the writer still holds go in the archive, not the older bytes on disk.
        engine::FlushFileWrites();
        zip_t* archive = nullptr;
        try {
            std::string dir = dirPath;
            // The trailing slash lets Compress cut names by prefix length. With no archive path
            // given, "/data/save" becomes "/data/save/" and the archive "/data/save.zip".
            if (dir.back() != '/') dir += '/';
            std::string path = zipFilePath.empty() ? dir.substr(0, dir.size() - 1) + ".zip" : zipFilePath;
            int code = 0;
            archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
            if (!archive) throw std::runtime_error("cannot create '" + path + "': " + ZipError(code));
            Compress(dir, archive, dir);
            if (zip_get_num_entries(archive, 0) == 0) {
                // The library writes no file for an archive without entries.
                zip_discard(archive);
                // The handle is gone after the discard; clearing it before the write keeps the
                // catch block from discarding it again.
                archive = nullptr;
                if (!engine::WriteFileNow(path, kEmptyArchive)) throw std::runtime_error("cannot write '" + path + "'");
            } else {
                // The library writes to a temporary file and renames it, so a failure leaves no partial archive.
                if (zip_close(archive) != 0) throw std::runtime_error("cannot write '" + path + "': " + ZipError(archive));
                // zip_close frees the archive only when it succeeds. After a failure the handle
                // stays set, so the catch block discards it.
                archive = nullptr;
            }
            ok = true;
        } catch (const std::exception& e) {
            if (archive) zip_discard(archive);
            Logs(e.what());
        }
    }
    if (callBack) engine::MainThreadQueue::Enqueue([callBack, ok] { callBack(ok); });
    return ok;
}

// Walks the folder recursively; staticFile is the root with its slash, cut from each path to get
// the entry name. With root "/data/save/", "/data/save/a/b.txt" becomes "a/b.txt". Both paths must
// be non-empty.
void ZipHelper::Compress(const std::string& strFile, zip* s, const std::string& staticFile) {
    std::string folder = strFile;
    if (folder.back() != '/') folder += '/';
    for (const auto& item : fs::directory_iterator(folder)) {
        std::string path = folder + item.path().filename().string();
        if (Contains(path, ".DS_Store")) continue;
        if (item.is_directory()) {
            // Only files become entries, so an empty folder does not appear in the archive.
            Compress(path, s, staticFile);
            continue;
        }
        auto bytes = engine::ReadFile(path);
        if (!bytes) throw std::runtime_error("cannot read '" + path + "'");
        std::string name = path.substr(staticFile.size());
        // The library owns and frees the copy once the archive is written (it takes no buffer for an empty file).
        void* data = nullptr;
        if (!bytes->empty()) {
            data = std::malloc(bytes->size());
            if (!data) throw std::runtime_error("out of memory for '" + path + "'");
            std::memcpy(data, bytes->data(), bytes->size());
        }
        zip_source_t* source = zip_source_buffer(s, data, bytes->size(), data ? 1 : 0);
        // Until the source exists the buffer is still ours to free; free accepts null for the
        // empty file.
        if (!source) {
            std::free(data);
            throw std::runtime_error("cannot add '" + name + "': " + ZipError(s));
        }
        zip_int64_t index = zip_file_add(s, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        // A source that was not added stays with the caller. Once added it belongs to the archive,
        // so later throws need no release.
        if (index < 0) {
            zip_source_free(source);
            throw std::runtime_error("cannot add '" + name + "': " + ZipError(s));
        }
        auto i = static_cast<zip_uint64_t>(index);
        // 9 is the strongest deflate level. The entry time is the time of packing, not that of the
        // file.
        if (zip_set_file_compression(s, i, ZIP_CM_DEFLATE, 9) != 0 || zip_file_set_mtime(s, i, std::time(nullptr), 0) != 0)
            throw std::runtime_error("cannot set up '" + name + "': " + ZipError(s));
    }
}

}  // namespace K_SDK
