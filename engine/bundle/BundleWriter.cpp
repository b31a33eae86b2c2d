#include "engine/bundle/BundleWriter.h"

#include <zip.h>

#include <algorithm>

#include "engine/bundle/BundleFormat.h"

namespace engine {

namespace {
// 1980-01-01 00:00 in MS-DOS form: the zip format's earliest time, independent of the time zone.
constexpr zip_uint16_t kDosTime = 0;
// Year since 1980 from bit 9 up, month in bits 5 to 8, day in bits 0 to 4, which gives 33 here.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint32_t kDeflateLevel = 6;
// Deflating a few hundred bytes saves little and costs the reader an inflate set-up per entry.
constexpr size_t kSmallestDeflated = 1024;

bool AddEntry(zip_t* archive, const std::string& path, const std::string& bytes, bool compress, std::string& error) {
    // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees it,
    // so bytes must stay alive and unchanged until the archive is closed or discarded.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source) {
        error = std::string("cannot add '") + path + "': " + zip_strerror(archive);
        return false;
    }
    zip_int64_t index = zip_file_add(archive, path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive owns the source only once the add has succeeded.
        zip_source_free(source);
        error = std::string("cannot add '") + path + "': " + zip_strerror(archive);
        return false;
    }
    auto i = static_cast<zip_uint64_t>(index);
    compress = compress && bytes.size() >= kSmallestDeflated;
    if (zip_set_file_compression(archive, i, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, compress ? kDeflateLevel : 0) != 0 ||
        zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0) {
        error = std::string("cannot set up '") + path + "': " + zip_strerror(archive);
        return false;
    }
    return true;
}
}  // namespace

BundleWriter::BundleWriter(std::string bundleName) { m_manifest.bundle = std::move(bundleName); }

void BundleWriter::AddFile(const std::string& path, std::string bytes, bool compress) {
    // A second add under the same path replaces the first.
    m_files[path] = File{std::move(bytes), compress};
}

bool BundleWriter::AddAsset(BundleManifestEntry entry, std::string& error) {
    if (entry.name.empty() || entry.kind.empty()) {
        error = "asset without a name or kind";
        return false;
    }
    if (!m_files.count(entry.file)) {
        error = entry.kind + " '" + entry.name + "' names a file that was not added: '" + entry.file + "'";
        return false;
    }
    // Kinds are compared exactly and names without case, so 'Hero' and 'hero' collide within one
    // kind but not across two.
    for (const auto& other : m_manifest.assets)
        if (other.kind == entry.kind && bundle::EqualsIgnoreCase(other.name, entry.name)) {
            error = entry.kind + " '" + entry.name + "' collides with '" + other.name + "'";
            return false;
        }
    m_manifest.assets.push_back(std::move(entry));
    return true;
}

bool BundleWriter::Write(std::string& out, std::string& error) const {
    if (!bundle::IsBundleName(m_manifest.bundle)) {
        error = "bundle name '" + m_manifest.bundle + "' is not lower-case [a-z0-9_]";
        return false;
    }
    if (m_files.count(bundle::kManifestName)) {
        error = std::string("an asset file may not be named '") + bundle::kManifestName + "'";
        return false;
    }
    BundleManifest sorted = m_manifest;
    // Names ignoring case, as the load's repeat check orders them: a packed list needs no sort there.
    std::sort(sorted.assets.begin(), sorted.assets.end(), [](const auto& a, const auto& b) {
        if (int kind = a.kind.compare(b.kind)) return kind < 0;
        if (!bundle::EqualsIgnoreCase(a.name, b.name)) return bundle::LessIgnoreCase(a.name, b.name);
        return a.name < b.name;
    });
    std::string manifestText = sorted.Dump();

    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!target) {
        error = std::string("cannot create the archive: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zerr);
    if (!archive) {
        error = std::string("cannot create the archive: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        zip_source_free(target);
        return false;
    }
    zip_error_fini(&zerr);
    // Stored: every load reads it whole, and inflating it costs more than reading its extra bytes.
    bool ok = AddEntry(archive, bundle::kManifestName, manifestText, false, error);
    for (auto it = m_files.begin(); ok && it != m_files.end(); ++it)
        ok = AddEntry(archive, it->first, it->second.bytes, it->second.compress, error);
    if (!ok) {
        zip_discard(archive);
        zip_source_free(target);
        return false;
    }
    if (zip_close(archive) != 0) {
        error = std::string("cannot write the archive: ") + zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(target);
        return false;
    }
    std::string bytes;
    if (zip_source_open(target) == 0) {
        char buffer[65536];
        zip_int64_t n;
        while ((n = zip_source_read(target, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
        zip_source_close(target);
        ok = n == 0;
    } else {
        ok = false;
    }
    zip_source_free(target);
    if (!ok) {
        error = "cannot read back the written archive";
        return false;
    }
    out = std::move(bytes);
    return true;
}

}  // namespace engine
